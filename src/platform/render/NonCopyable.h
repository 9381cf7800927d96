#pragma once
// NonCopyable: base of the renderer's owners of GL and SDL objects (context,
// programs, shadow map, fonts, the renderer): each object has one owner that
// frees it, so owners are never copied.

namespace sr::render {

class NonCopyable {
public:
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;

protected:
    NonCopyable() = default;
    ~NonCopyable() = default;
};

}  // namespace sr::render
