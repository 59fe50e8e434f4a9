#pragma once
// Character filters: which characters an input field or a text clean-up admits.
#include <cstdint>

namespace YCharFilter {

// Stateless; the shared instances live for the whole program and are never deleted.
class Interface
{
public:
    virtual bool IsAllowed(char16_t c) const = 0;
    // The kind of input admitted; the on-screen keyboard picks its key groups from the bits.
    virtual uint8_t GetKindCode() const = 0;

protected:
    ~Interface() = default;
};

class AllFilter final : public Interface
{
public:
    bool IsAllowed(char16_t c) const override;
    uint8_t GetKindCode() const override;
    static const AllFilter Instance;
};

class LettersFilter final : public Interface
{
public:
    bool IsAllowed(char16_t c) const override;
    uint8_t GetKindCode() const override;
    static const LettersFilter Instance;
};

class AlphaFilter final : public Interface
{
public:
    bool IsAllowed(char16_t c) const override;
    uint8_t GetKindCode() const override;
    static const AlphaFilter Instance;
};

class AlphaStrictFilter final : public Interface
{
public:
    bool IsAllowed(char16_t c) const override;
    uint8_t GetKindCode() const override;
    static const AlphaStrictFilter Instance;
};

class IntegerHexaFilter final : public Interface
{
public:
    bool IsAllowed(char16_t c) const override;
    uint8_t GetKindCode() const override;
    static const IntegerHexaFilter Instance;
};

class IntegerFilter final : public Interface
{
public:
    bool IsAllowed(char16_t c) const override;
    uint8_t GetKindCode() const override;
    static const IntegerFilter Instance;
};

class FloatFilter final : public Interface
{
public:
    bool IsAllowed(char16_t c) const override;
    uint8_t GetKindCode() const override;
    static const FloatFilter Instance;
};

} // namespace YCharFilter
