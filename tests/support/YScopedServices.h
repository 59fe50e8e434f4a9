#pragma once
// A test's own services of a layer: derive from YScopedServices<Interface> (final) and
// override what the test answers. It is installed for its lifetime, and what was installed
// before (the start-up's) comes back at its end; `previous` serves the calls the test passes on.
template <class Services>
class YScopedServices : public Services
{
public:
    YScopedServices(const YScopedServices&) = delete;
    YScopedServices& operator=(const YScopedServices&) = delete;

protected:
    YScopedServices() : previous(Services::Get()) { Services::Install(this); }
    ~YScopedServices() { Services::Install(previous); }

    Services* const previous;
};

// Puts back at its end the services of a layer installed at its start, for a test that
// installs others (or none) itself.
template <class Services>
class YRestoredServices
{
public:
    YRestoredServices() : previous(Services::Get()) {}
    ~YRestoredServices() { Services::Install(previous); }
    YRestoredServices(const YRestoredServices&) = delete;
    YRestoredServices& operator=(const YRestoredServices&) = delete;

    Services* const previous;
};
