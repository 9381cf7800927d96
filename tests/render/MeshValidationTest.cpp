#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/GpuMesh.h"

using namespace sr::render;

namespace {

MeshData triangle() {
    MeshData m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    m.colors = {glm::vec4(1), glm::vec4(1), glm::vec4(1)};
    m.indices = {0, 1, 2};
    return m;
}

}  // namespace

TEST(MeshValidation, RejectsMalformedMeshesWithAReason) {
    struct Case {
        const char* name;
        void (*spoil)(MeshData&);
        const char* expected;
    } cases[] = {
        {"missing normal", [](MeshData& m) { m.normals.pop_back(); }, "normals"},
        {"missing colour", [](MeshData& m) { m.colors.pop_back(); }, "colours"},
        {"partial triangle", [](MeshData& m) { m.indices.push_back(0); }, "whole triangles"},
        {"index past the end", [](MeshData& m) { m.indices[2] = 3; }, "out of range"},
        {"not a number", [](MeshData& m) { m.positions[1].y = NAN; }, "finite"},
    };
    EXPECT_TRUE(validateMesh(triangle()).ok);
    for (const Case& c : cases) {
        MeshData m = triangle();
        c.spoil(m);
        Status s = validateMesh(m);
        EXPECT_FALSE(s.ok) << c.name;
        EXPECT_NE(s.message.find(c.expected), std::string::npos) << c.name << ": " << s.message;
    }
}

TEST(MeshValidation, ModelPartsMustListParentsFirst) {
    Model model;
    model.parts.push_back({"body", -1, {0, 1, 0}, triangle()});
    model.parts.push_back({"head", 2, {0, 0, 1}, triangle()});  // parent after child
    model.parts.push_back({"neck", 0, {0, 0, 1}, triangle()});
    Status s = validateModel(model);
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.message.find("head"), std::string::npos);
    EXPECT_FALSE(validateModel(Model{}).ok);
}

TEST(MeshValidation, BindPoseSumsPivotsDownTheChain) {
    Model model;
    model.parts.push_back({"body", -1, {0, 1, 0}, triangle()});
    model.parts.push_back({"neck", 0, {0, 0.5f, 1}, MeshData{}});  // a pivot-only part is fine
    model.parts.push_back({"head", 1, {0, 0.2f, 0.3f}, triangle()});
    ASSERT_TRUE(validateModel(model).ok);
    auto pose = bindPose(model);
    EXPECT_EQ(glm::vec3(pose[0][3]), glm::vec3(0, 1, 0));
    EXPECT_EQ(glm::vec3(pose[1][3]), glm::vec3(0, 1.5f, 1));
    EXPECT_NEAR(pose[2][3].y, 1.7f, 1e-6f);
    EXPECT_NEAR(pose[2][3].z, 1.3f, 1e-6f);
}
