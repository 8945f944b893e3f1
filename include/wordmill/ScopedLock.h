#pragma once
// A lock held for the lifetime of an object. Whoever made the object owns it; it is released on the
// thread that took it.

namespace INTERNAL_IFC {

class IScopedLock {
public:
    // Releases the lock when the object still holds it.
    virtual ~IScopedLock() = default;
};

}  // namespace INTERNAL_IFC
