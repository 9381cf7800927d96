#pragma once
// Registry: what the console can read (`get`), call (`call`) and what
// `--set Class.field=VALUE` can override, registered from outside the game
// classes (each subsystem's console file), never inside them. The app owns
// the one registry of a run and hands it to each subsystem's start-up.
//
// Values are a small tree: JSON leaves, scene objects (shown as their facets),
// lists and records. A path is `Class.member`, then `[i]` (list element),
// `.field` (record field or object facet) and `/Name` (direct child object).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/console/Console.h"
#include "platform/console/Reply.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace sr::console {

class Registry;

struct Value {
    enum class Kind { Json, Object, List, Record };
    Kind kind = Kind::Json;
    Json json;                         // Kind::Json
    Ref<SceneObject> object;           // Kind::Object (null = destroyed/missing)
    Component* focus = nullptr;        // the component the value names, for its facets
    std::weak_ptr<Object> focusLife;
    std::vector<Value> items;          // Kind::List
    std::vector<std::pair<std::string, Value>> fields;  // Kind::Record

    static Value of(Json j) { Value v; v.json = std::move(j); return v; }
    static Value ofObject(SceneObject* o, Component* focus = nullptr);
    static Value list(std::vector<Value> items) { Value v; v.kind = Kind::List; v.items = std::move(items); return v; }
    static Value record(std::vector<std::pair<std::string, Value>> f) { Value v; v.kind = Kind::Record; v.fields = std::move(f); return v; }
    /// The value as JSON; scene objects show the facets `registry` knows.
    Json toJson(const Registry& registry) const;
};

// toValue: C++ values → console values.
inline Value toValue(int v) { return Value::of(v); }
inline Value toValue(long long v) { return Value::of(v); }
inline Value toValue(unsigned v) { return Value::of(v); }
inline Value toValue(float v) { return Value::of(floatJson(v)); }
inline Value toValue(double v) { return Value::of(v); }
inline Value toValue(bool v) { return Value::of(v); }
inline Value toValue(const std::string& v) { return Value::of(v); }
inline Value toValue(const char* v) { return Value::of(std::string(v)); }
inline Value toValue(SceneObject* o) { return Value::ofObject(o); }
inline Value toValue(const Ref<SceneObject>& o) { return Value::ofObject(o.get()); }
inline Value toValue(Component* c) { return c ? Value::ofObject(&c->object(), c) : Value::ofObject(nullptr); }
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
Value toValue(const Ref<T>& c) { return toValue(static_cast<Component*>(c.get())); }
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
Value toValue(T* c) { return toValue(static_cast<Component*>(c)); }
template <class T>
Value toValue(const std::vector<T>& v) {
    std::vector<Value> items;
    for (const auto& x : v) items.push_back(toValue(x));
    return Value::list(std::move(items));
}
inline Value toValue(const glm::vec3& v) { return Value::of(Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)})); }
inline Value toValue(const glm::vec2& v) { return Value::of(Json::array({floatJson(v.x), floatJson(v.y)})); }
inline Value toValue(const glm::vec4& v) {
    return Value::of(Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z), floatJson(v.w)}));
}

// fromString: console/--set text → C++ values. nullopt when it does not parse.
template <class T>
std::optional<T> fromString(const std::string& s);
/// What fromString<T> accepts, for an error line ("a whole number", ...).
template <class T>
constexpr const char* expectedValue() {
    if constexpr (std::is_same_v<T, bool>) return "true or false";
    else if constexpr (std::is_same_v<T, int>) return "a whole number from -2147483648 to 2147483647";
    else if constexpr (std::is_integral_v<T>) return "a whole number";
    else if constexpr (std::is_floating_point_v<T>) return "a finite number";
    else return "text";
}

class Registry {
public:
    using Getter = std::function<Value(Component&)>;
    using Setter = std::function<std::optional<std::string>(Component&, const std::string&)>;  // error or none
    using Operation = std::function<Reply(Component*, const Args&)>;
    using Finder = std::function<std::vector<Component*>(bool includeInactive)>;
    /// Adds facets of an object's components to its JSON (`text`, `volume`...).
    using FacetProvider = std::function<void(SceneObject&, Component* focus, Json&)>;

    Registry() = default;
    Registry(const Registry&) = delete;  // operations hold `this`
    Registry& operator=(const Registry&) = delete;

    template <class C>
    void component(const std::string& className) {
        finders_[className] = [](bool inactive) {
            std::vector<Component*> out;
            for (C* c : Engine::current().findAll<C>(inactive)) out.push_back(c);
            return out;
        };
    }
    /// A member field (get, and --set when the type parses).
    template <class C, class M>
    void member(const std::string& className, const std::string& name, M C::*field) {
        component<C>(className);
        getters_[key(className, name)] = [field](Component& c) { return toValue(static_cast<C&>(c).*field); };
        if constexpr (std::is_arithmetic_v<M> || std::is_same_v<M, std::string>) {
            setters_[key(className, name)] = [field](Component& c, const std::string& s) -> std::optional<std::string> {
                auto v = fromString<M>(s);
                if (!v) return "bad value";
                static_cast<C&>(c).*field = *v;
                return std::nullopt;
            };
            valueChecks_[key(className, name)] = [](const std::string& s) -> std::optional<std::string> {
                if (fromString<M>(s)) return std::nullopt;
                return std::string("wants ") + expectedValue<M>();
            };
        }
    }
    /// A computed member of a component.
    template <class C>
    void computed(const std::string& className, const std::string& name, std::function<Value(C&)> get) {
        component<C>(className);
        getters_[key(className, name)] = [get](Component& c) { return get(static_cast<C&>(c)); };
    }
    /// A static member (`MainScene.levelInfo`).
    void staticValue(const std::string& path, std::function<Value()> get) { statics_[path] = std::move(get); }
    /// A public operation, `call Class.Operation args...`, arguments parsed by type.
    template <class C, class R, class... A>
    void operation(const std::string& className, const std::string& name, R (C::*method)(A...)) {
        component<C>(className);
        operations_[key(className, name)] = [this, method](Component* c, const Args& args) -> Reply {
            if (args.size() != sizeof...(A))
                return Reply::failure("expects " + std::to_string(sizeof...(A)) + " argument(s)");
            return invoke(static_cast<C&>(*c), method, args, std::index_sequence_for<A...>{});
        };
    }
    /// A static operation (no instance needed).
    void staticOperation(const std::string& path, Operation op) { staticOps_[path] = std::move(op); }
    void addFacetProvider(FacetProvider p) { facets_.push_back(std::move(p)); }

    /// `get PATH`
    Reply get(const std::string& path) const;
    /// `call PATH args`
    Reply call(const std::string& path, const Args& args) const;
    /// `--set Class.field=VALUE` on the live (or inactive) instances of the active scene.
    std::optional<std::string> set(const std::string& path, const std::string& value) const;
    bool hasSetter(const std::string& path) const { return setters_.count(path) != 0; }
    /// Whether `value` parses as the type of the field at `path` (checked
    /// before any scene exists): none when it does, else what the field
    /// wants ("wants a whole number", ...). The path must have a setter.
    std::optional<std::string> checkValue(const std::string& path, const std::string& value) const;
    void facetsOf(SceneObject& o, Component* focus, Json& out) const;

private:
    static std::string key(const std::string& c, const std::string& m) { return c + "." + m; }
    template <class C, class R, class... A, std::size_t... I>
    Reply invoke(C& c, R (C::*method)(A...), const Args& args, std::index_sequence<I...>) const {
        std::tuple<std::optional<std::decay_t<A>>...> parsed{fromString<std::decay_t<A>>(args[I])...};
        bool okAll = (std::get<I>(parsed).has_value() && ...);
        if (!okAll) return Reply::failure("bad argument");
        if constexpr (std::is_void_v<R>) {
            (c.*method)(*std::get<I>(parsed)...);
            return Reply::success(nullptr);
        } else {
            return Reply::success(toValue((c.*method)(*std::get<I>(parsed)...)).toJson(*this));
        }
    }
    Component* instanceOf(const std::string& className, std::string& error) const;

    std::map<std::string, Finder> finders_;
    std::map<std::string, Getter> getters_;
    std::map<std::string, Setter> setters_;
    std::map<std::string, std::function<std::optional<std::string>(const std::string&)>> valueChecks_;
    std::map<std::string, Operation> operations_;
    std::map<std::string, std::function<Value()>> statics_;
    std::map<std::string, Operation> staticOps_;
    std::vector<FacetProvider> facets_;
};

}  // namespace sr::console
