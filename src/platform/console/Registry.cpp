/*
 * Resolves console paths against tables of registered getters, setters, operations and static
 * entries. A read splits the path into a head and steps, finds a component instance through the
 * class's finder, lets the getter produce a Value, and walks the steps through that tree before
 * turning the result into JSON. Calls use the same instance lookup but match the whole path, while
 * a set applies to the instances its finder returns, inactive ones included. Errors travel back as
 * text and end up in a failed Reply or in the returned string.
 */
#include "platform/console/Registry.h"

#include <climits>

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace sr::console {

// [SECTION] parsing values -------------------------------------------------------

template <>
std::optional<int> fromString<int>(const std::string& s) {
    // Passing the int limits as the range makes the narrowing cast below lossless: 2147483648 is
    // refused here instead of wrapping.
    auto v = parseInteger(s, INT_MIN, INT_MAX);
    if (!v) return std::nullopt;
    return static_cast<int>(*v);
}
template <>
std::optional<long long> fromString<long long>(const std::string& s) {
    return parseInteger(s, LLONG_MIN, LLONG_MAX);
}
template <>
std::optional<float> fromString<float>(const std::string& s) {
    auto v = parseNumber(s);
    // Converting a double beyond the float range is undefined behaviour, so the size is checked
    // before the cast; 1e39 is refused.
    if (!v || std::abs(*v) > 3.4e38) return std::nullopt;
    return static_cast<float>(*v);
}
template <>
std::optional<double> fromString<double>(const std::string& s) { return parseNumber(s); }
template <>
std::optional<bool> fromString<bool>(const std::string& s) { return parseBool(s); }
template <>
std::optional<std::string> fromString<std::string>(const std::string& s) { return s; }

// [SECTION] values ---------------------------------------------------------------------

Value Value::ofObject(SceneObject* o, Component* focus) {
    // An object that is missing or already being destroyed leaves the reference null, yet the kind
    // stays Object, so the value prints as null. The weak pointer beside the raw focus pointer
    // later tells whether that component still exists.
    Value v;
    v.kind = Kind::Object;
    if (o && !o->pendingDestroy()) v.object = Ref<SceneObject>(o);
    v.focus = focus;
    if (focus) v.focusLife = focus->weak_from_this();
    return v;
}

Json Value::toJson(const Registry& registry) const {
    switch (kind) {
        case Kind::Json: return json;
        case Kind::Object: {
            SceneObject* o = object.get();
            // Checked again here because the object may have been destroyed since the value was
            // made.
            if (!o || o->pendingDestroy()) return nullptr;
            Json j = Json::object();
            // The raw focus pointer is passed on only while its weak pointer is alive; otherwise
            // the facets are built without a focus.
            Component* f = focusLife.expired() ? nullptr : focus;
            registry.facetsOf(*o, f, j);
            return j;
        }
        case Kind::List: {
            Json a = Json::array();
            for (auto& i : items) a.push_back(i.toJson(registry));
            return a;
        }
        case Kind::Record: {
            Json r = Json::object();
            for (auto& [k, v] : fields) r[k] = v.toJson(registry);
            return r;
        }
    }
    return nullptr;
}

// Fills j in a fixed order, and a later write to the same key wins: a registered provider can
// replace the facets set before it, but not the two positions, which are written last.
void Registry::facetsOf(SceneObject& o, Component* focus, Json& j) const {
    j["name"] = o.name();
    j["active"] = o.activeSelf();
    j["live"] = o.isLive();
    j["parent"] = o.parent() ? Json(o.parent()->name()) : Json(nullptr);
    if (auto* t = o.getComponent<ui::Text>()) j["text"] = t->text;
    // With both an image and a text on one object, "color" is the image's colour; the text's
    // colour is used only when there is no image.
    if (auto* img = o.getComponent<ui::Image>()) {
        j["color"] = toValue(img->color).json;
        j["fill"] = floatJson(img->fillAmount);
        j["sprite"] = img->sprite;
    } else if (auto* t = o.getComponent<ui::Text>()) {
        j["color"] = toValue(t->color).json;
    }
    if (auto* b = o.getComponent<ui::Button>()) j["interactable"] = b->interactable;
    for (auto& p : facets_) p(o, focus, j);
    j["position"] = toValue(o.transform().position()).json;
    j["localPosition"] = toValue(o.transform().localPosition()).json;
}

// [SECTION] paths ------------------------------------------------------------------------

namespace {

// One move along a path after its head: kind is the separator that introduced it, and text is the
// index or name that followed.
struct Step {
    char kind;  // '[', '.', '/'
    std::string text;
};

// "Class.member[2]/lock.text" → head "Class.member", steps.
bool splitPath(const std::string& path, std::string& head, std::vector<Step>& steps) {
    std::size_t dot = path.find('.');
    // The head needs a class and a member, so a path without a dot, or starting with one, is
    // refused.
    if (dot == std::string::npos || dot == 0) return false;
    std::size_t i = dot + 1;
    while (i < path.size() && path[i] != '.' && path[i] != '[' && path[i] != '/') ++i;
    if (i == dot + 1) return false;
    head = path.substr(0, i);
    while (i < path.size()) {
        // Each pass consumes one separator and its text. For "Class.member[2]/lock.text" the steps
        // are '[' with "2", '/' with "lock" and '.' with "text".
        char k = path[i++];
        std::size_t j = i;
        if (k == '[') {
            j = path.find(']', i);
            if (j == std::string::npos) return false;
            // The index text is stored unchecked; walk refuses it if it is empty or not a number.
            steps.push_back({k, path.substr(i, j - i)});
            i = j + 1;
            continue;
        }
        // Reached with another character only right after a closing bracket, as in "A.b[0]x".
        if (k != '.' && k != '/') return false;
        while (j < path.size() && path[j] != '.' && path[j] != '[' && path[j] != '/') ++j;
        if (j == i) return false;
        steps.push_back({k, path.substr(i, j - i)});
        i = j;
    }
    return true;
}

// Applies the steps from left to right, replacing v with the selected part each time. The kind of
// v decides which steps are legal; the first illegal one sets error and ends the walk. With no
// steps the value comes back unchanged.
std::optional<Value> walk(const Registry& registry, Value v, const std::vector<Step>& steps, std::string& error) {
    for (const Step& s : steps) {
        if (s.kind == '[') {
            // The lower limit of 0 rejects negative indexes here, so only the upper bound is left
            // to check against the list.
            auto idx = parseInteger(s.text, 0, INT_MAX);
            if (!idx) { error = "bad index [" + printable(s.text) + "]"; return std::nullopt; }
            if (v.kind == Value::Kind::List) {
                if (*idx >= static_cast<long long>(v.items.size())) { error = "index out of range"; return std::nullopt; }
                v = v.items[static_cast<std::size_t>(*idx)];
            } else if (v.kind == Value::Kind::Json && v.json.is_array()) {
                if (*idx >= static_cast<long long>(v.json.size())) { error = "index out of range"; return std::nullopt; }
                v = Value::of(v.json[static_cast<std::size_t>(*idx)]);
            } else {
                error = "not a list"; return std::nullopt;
            }
        } else if (s.kind == '/') {
            if (v.kind != Value::Kind::Object) { error = "not a scene object"; return std::nullopt; }
            SceneObject* o = v.object.get();
            // A child that is not found gives a null object rather than an error, so a path ending
            // here reads as null.
            v = Value::ofObject(o ? o->findChild(s.text) : nullptr);
        } else {  // '.'
            if (v.kind == Value::Kind::Record) {
                bool found = false;
                // The field is copied out first because f lives inside v.fields, which the
                // assignment to v replaces.
                for (auto& [k, f] : v.fields)
                    if (k == s.text) { Value next = f; v = std::move(next); found = true; break; }
                if (!found) { error = "no field '" + printable(s.text) + "'"; return std::nullopt; }
            } else if (v.kind == Value::Kind::Object) {
                // Facets exist only as JSON, so the whole set is built and one is picked. The
                // result is a plain JSON value, and a '/' step can no longer follow it.
                Json j = v.toJson(registry);
                // A missing or destroyed object answers null at once, and the remaining steps are
                // not examined.
                if (j.is_null()) return Value::of(nullptr);
                if (!j.contains(s.text)) { error = "no facet '" + printable(s.text) + "'"; return std::nullopt; }
                v = Value::of(j[s.text]);
            } else if (v.kind == Value::Kind::Json && v.json.is_object() && v.json.contains(s.text)) {
                v = Value::of(v.json[s.text]);
            } else {
                error = "no field '" + printable(s.text) + "'"; return std::nullopt;
            }
        }
    }
    return v;
}

}  // namespace

// Asks the finder for active instances first and includes inactive ones only when there are none,
// so an active component is preferred. Returns null with error set if the class is unknown or has
// no instance.
Component* Registry::instanceOf(const std::string& className, std::string& error) const {
    auto f = finders_.find(className);
    if (f == finders_.end()) { error = "unknown class '" + printable(className) + "'"; return nullptr; }
    auto live = f->second(false);
    if (!live.empty()) return live.front();
    auto any = f->second(true);
    if (!any.empty()) return any.front();
    error = "no " + className + " in the scene";
    return nullptr;
}

Reply Registry::get(const std::string& path) const {
    std::string head;
    std::vector<Step> steps;
    if (!splitPath(path, head, steps)) return Reply::failure("bad path '" + printable(path) + "'");
    std::optional<Value> root;
    // Static values are tried first: they need no instance and win over a getter registered under
    // the same path.
    if (auto s = statics_.find(head); s != statics_.end()) {
        root = s->second();
    } else {
        std::string cls = head.substr(0, head.find('.'));
        auto g = getters_.find(head);
        // The two messages tell a wrong class name from a wrong member of a known class.
        if (g == getters_.end()) {
            if (!finders_.count(cls)) return Reply::failure("unknown class '" + printable(cls) + "'");
            return Reply::failure("unknown member '" + printable(head) + "'");
        }
        std::string error;
        Component* c = instanceOf(cls, error);
        if (!c) return Reply::failure(error);
        root = g->second(*c);
    }
    std::string error;
    auto v = walk(*this, *root, steps, error);
    if (!v) return Reply::failure(error);
    return Reply::success(v->toJson(*this));
}

Reply Registry::call(const std::string& path, const Args& args) const {
    // Static operations run without a component, so they receive null as the first argument.
    if (auto s = staticOps_.find(path); s != staticOps_.end()) return s->second(nullptr, args);
    auto op = operations_.find(path);
    std::size_t dot = path.find('.');
    // A path without a dot is taken whole as the class name, for the error message below.
    std::string cls = dot == std::string::npos ? path : path.substr(0, dot);
    if (op == operations_.end()) {
        if (!finders_.count(cls)) return Reply::failure("unknown class '" + printable(cls) + "'");
        return Reply::failure("unknown operation '" + printable(path) + "'");
    }
    std::string error;
    Component* c = instanceOf(cls, error);
    if (!c) return Reply::failure(error);
    return op->second(c, args);
}

// Needs no instance, since the check depends only on the text and the field's type. None means the
// value fits; otherwise the string says what is wrong.
std::optional<std::string> Registry::checkValue(const std::string& path, const std::string& value) const {
    auto check = valueChecks_.find(path);
    if (check == valueChecks_.end()) return "cannot set '" + printable(path) + "'";
    return check->second(value);
}

std::optional<std::string> Registry::set(const std::string& path, const std::string& value) const {
    auto s = setters_.find(path);
    if (s == setters_.end()) return "cannot set '" + printable(path) + "'";
    std::string cls = path.substr(0, path.find('.'));
    auto f = finders_.find(cls);
    if (f == finders_.end()) return "unknown class '" + printable(cls) + "'";
    // Passing true includes inactive instances, so the value is also in place when they are
    // activated later. The loop stops at the first error; with no instances it does nothing and
    // reports none.
    for (Component* c : f->second(true))
        if (auto err = s->second(*c, value)) return err;
    return std::nullopt;
}

}  // namespace sr::console
