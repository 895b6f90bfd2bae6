#pragma once
// Installs a process-wide seam (a presenter, a stand-in) through its setter for as long as this
// lives, then puts back the one before, however the scope is left. The setter gives the one it
// replaces.
namespace rt {

template <class T, T* (*Set)(T*)> class ScopedSeam {
public:
    explicit ScopedSeam(T* seam)
        : m_previous(Set(seam))
    {
    }
    ~ScopedSeam() { Set(m_previous); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    T* m_previous;
};

} // namespace rt
