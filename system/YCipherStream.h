#pragma once
// Block-transforming streams: bytes written are gathered into fixed-size plain blocks, each
// block is transformed and written to the wrapped stream; reading does the reverse. The
// Blowfish cipher in cipher-block-chaining order is built on it; the RSA stream is the other.
#include <cstdint>

#include "core/YString.h"
#include "system/YStream.h"

class YBufferingStream : public YStream
{
public:
    // Decides how blocks are prepared before and after the transform.
    class BlockModificationProcessor
    {
    public:
        virtual ~BlockModificationProcessor();
        virtual void Initialize(int32_t plainSize, int32_t transformedSize);
        // Called before a plain block holding count valid bytes is transformed; true =
        // transform it, false = write its count bytes as they are. The base pads with zeros.
        virtual bool PrepareEncode(uint8_t* block, int32_t& count);
        virtual int32_t FinishEncode(uint8_t* transformed);
        // Called after count bytes were read into the transformed block; true = restore it.
        virtual bool PrepareDecode(uint8_t* transformed, int32_t& count);
        virtual int32_t FinishDecode(uint8_t* plain);

    protected:
        int32_t plainSize_ = 0;
        int32_t transformedSize_ = 0;
    };

    // Cipher-block chaining with a zero initialisation vector. The last, partial block of a
    // stream is masked with the cipher of the previous cipher block (or of the zero vector),
    // so it is enciphered too and keeps its length.
    class CBCBlockModification : public BlockModificationProcessor
    {
    public:
        // The stream whose transform enciphers the mask of the last partial block.
        explicit CBCBlockModification(YBufferingStream* owner = nullptr);
        ~CBCBlockModification() override;
        void Initialize(int32_t plainSize, int32_t transformedSize) override;
        bool PrepareEncode(uint8_t* block, int32_t& count) override;
        int32_t FinishEncode(uint8_t* transformed) override;
        bool PrepareDecode(uint8_t* transformed, int32_t& count) override;
        int32_t FinishDecode(uint8_t* plain) override;

        void SetOwner(YBufferingStream* owner) { owner_ = owner; }

    private:
        void MaskPartial(uint8_t* data, int32_t count);

        YBufferingStream* owner_;
        int32_t chainLength_ = 0;
        uint8_t* previous_ = nullptr; // the kept cipher text while a block is restored
        uint8_t* chain_ = nullptr;    // the last cipher block (at first the zero vector)
    };

    explicit YBufferingStream(YStream* wrapped);
    // Deletes the processor and frees both blocks; pending bytes are lost unless Close was
    // called.
    ~YBufferingStream() override;

    void Write(const void* data, int32_t count) override;
    int32_t Read(void* buffer, int32_t count) override;

    // Added operations, in slot order.
    // Writes the pending partial block.
    virtual void Close();
    virtual void EncodeBlock(const uint8_t* plain, uint8_t* transformed) = 0;
    virtual void DecodeBlock(const uint8_t* transformed, uint8_t* plain) = 0;

    void SetBlockSizes(int32_t plainSize, int32_t transformedSize);
    // Takes ownership of the processor; null installs a default one.
    void SetProcessor(BlockModificationProcessor* processor);

    int32_t GetPlainSize() const { return plainSize_; }
    int32_t GetTransformedSize() const { return transformedSize_; }

protected:
    YStream* wrapped_;
    uint8_t* plain_ = nullptr;
    int32_t plainSize_ = 0;
    uint8_t* transformed_ = nullptr;
    int32_t transformedSize_ = 0;
    int32_t plainOffset_ = 0;
    int32_t rawOffset_ = 0;
    // While reading: bytes of the last restored plain block, and of the last block delivered
    // without restoring (a short block has fewer than the transformed size).
    int32_t rawCount_ = 0;
    BlockModificationProcessor* processor_ = nullptr;

private:
    void CheckInitialized() const;
    void EmitBlock(int32_t count);
};

class YCryptoStream : public YBufferingStream
{
public:
    explicit YCryptoStream(YStream* wrapped) : YBufferingStream(wrapped) {}

    // Not implemented in the base ("set crypto key length").
    virtual void SetKeyLength(int32_t bits);
    // Makes a new random key.
    virtual void GenerateKeys(bool flag) = 0;
    virtual void WriteKey(YStream& stream, bool privateKey) = 0;
    virtual void ReadKey(YStream& stream, bool privateKey) = 0;
    // Not implemented in the base ("set crypto-stream key in text form").
    virtual void SetKeyFromText(const YString& text, bool flag);

    // Reads the key from the caller's buffer.
    void ReadKeyFromMemory(const void* buffer, int32_t length, bool privateKey);
};

class YBlowfishStream : public YCryptoStream
{
public:
    explicit YBlowfishStream(YStream* wrapped);

    void EncodeBlock(const uint8_t* plain, uint8_t* transformed) override;
    void DecodeBlock(const uint8_t* transformed, uint8_t* plain) override;
    // Not implemented: the key is always 56 bytes.
    void SetKeyLength(int32_t bits) override;
    void GenerateKeys(bool flag) override;
    void WriteKey(YStream& stream, bool privateKey) override;
    void ReadKey(YStream& stream, bool privateKey) override;
    // The low 8 bits of the first 56 characters, the rest zero bytes.
    void SetKeyFromText(const YString& text, bool flag) override;

    // Resets the tables and runs the published key schedule over all 56 key bytes.
    void ScheduleKey();

    const uint8_t* GetKey() const { return key_; }

private:
    void Encipher(uint32_t& left, uint32_t& right) const;
    void Decipher(uint32_t& left, uint32_t& right) const;
    uint32_t F(uint32_t x) const;

    uint8_t key_[56] = {};
    uint32_t p_[18] = {};
    uint32_t s_[4][256] = {};
};
