#pragma once
// A std::function that takes a lambda without captures as the plain function it is. Tables of
// declarations (record fields, return fields, hooks) hold thousands of such lambdas; a std::function
// made from each one instantiates its own invoker and manager, a few functions per lambda for the
// compiler to build and optimise. Turned into a function pointer first, every one of them shares the
// single std::function of that pointer type. Anything else (a lambda with captures, a functor, another
// std::function) is taken as std::function takes it. Calls and emptiness are std::function's.

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

template <class Assinatura>
class FuncaoLeve;

template <class R, class... A>
class FuncaoLeve<R(A...)> : public std::function<R(A...)> {
    using Base = std::function<R(A...)>;
    using Ponteiro = R (*)(A...);

public:
    FuncaoLeve() noexcept = default;
    FuncaoLeve(std::nullptr_t) noexcept {}
    FuncaoLeve(const Base &f) : Base(f) {}
    FuncaoLeve(Base &&f) noexcept : Base(std::move(f)) {}

    // a lambda without captures (or a function) of exactly this signature: its pointer
    template <class F>
        requires(std::is_convertible_v<F &&, Ponteiro> && !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t>
                 && !std::is_base_of_v<Base, std::remove_cvref_t<F>>)
    FuncaoLeve(F &&f) : Base(static_cast<Ponteiro>(std::forward<F>(f)))
    {
    }

    // anything else std::function takes
    template <class F>
        requires(!std::is_convertible_v<F &&, Ponteiro> && !std::is_base_of_v<Base, std::remove_cvref_t<F>>
                 && std::is_constructible_v<Base, F &&>)
    FuncaoLeve(F &&f) : Base(std::forward<F>(f))
    {
    }
};
