/*
 * Turns a resource state into a fixed lower-case word; a value outside the enum reads as
 * "invalid".
 */
#include "platform/render/Handle.h"

namespace sr::render {

const char* resourceStateName(ResourceState state) {
    switch (state) {
        case ResourceState::Invalid: return "invalid";
        case ResourceState::Valid: return "valid";
        case ResourceState::Failed: return "failed";
    }
    return "invalid";
}

}  // namespace sr::render
