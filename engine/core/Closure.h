#pragma once
// A listener callback: an untyped object pointer and a plain function that
// takes it, followed by the event's arguments, and calls the object's member.
#include <type_traits>
#include <utility>

template <class Signature>
struct Closure;

template <class... Args>
struct Closure<void(Args...)> {
    using Function = void (*)(void*, Args...);

    void* object = nullptr;
    Function fn = nullptr;
};

namespace KEL {

// The plain function that forwards to the member function Method.
template <auto Method>
struct ClosureThunk;

// The closure takes the parameters by value (a member taking a const
// reference to a text gets the same closure signature as one taking a copy).
template <class T, class R, class... Args, R (T::*Method)(Args...)>
struct ClosureThunk<Method> {
    using Class = T;
    using Type = Closure<void(std::decay_t<Args>...)>;

    static void Call(void* object, std::decay_t<Args>... args) {
        (static_cast<T*>(object)->*Method)(args...);
    }
};

// A closure that calls object->Method(args...). The object pointer is taken
// as the class that declares Method, so a base-class member of a derived
// listener is called on the right sub-object.
template <auto Method, class Object>
typename ClosureThunk<Method>::Type MakeClosure(Object* object) {
    using Thunk = ClosureThunk<Method>;
    auto* self = static_cast<typename Thunk::Class*>(object);
    return typename Thunk::Type{static_cast<void*>(self), &Thunk::Call};
}

}  // namespace KEL
