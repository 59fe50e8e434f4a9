#pragma once
// What every preset manager shares, whatever its target: the presets file's name and path
// (taking over a file from the old location), unpacking, naming and the online exchange with
// the maker's server. YPresetManagerT adds the operations that reach the target.
#include <cstdint>

#include "core/YString.h"
#include "gui/core/events/YEvent.h"
#include "plugin/YPluginPresetManager.h"
#include "presets/YPresetsFile.h"
#include "system/YDateTime.h"
#include "system/YHTTPStream.h"

class YAudioEffectPluginToAudioPluginAdapter;
class YControl;
class YXmlItem;

// The bounds of one online exchange: no reply may hold the GUI thread or the memory longer
// or further than these.
struct YPresetExchangeLimits
{
    // Each request, from sending it to the end of its reply.
    int32_t RequestDeadlineMs = YHTTPStream::DefaultDeadlineMs;
    // A reply body, as it travels.
    int64_t MaxReplyBytes = int64_t{8} << 20;
    // The received document once inflated.
    int64_t MaxDocumentBytes = int64_t{32} << 20;
};

class YPresetManagerBase : public YEventTarget, public YPluginPresetManager
{
public:
    ~YPresetManagerBase() override;

    // NamePrefix + "presets.xml".
    YString GetPresetsFileName() const;
    // The presets file in the user data folder. A file left in the folder's parent (where
    // presets files lay before) is taken over first: moved into place when there is none
    // yet, else merged into it (its presets with "ExchangeIndex" 0) and deleted. A failed
    // take-over leaves both files and is tried again at the next call.
    YString GetPresetsFilePath() override;
    bool AskPresetName(YXmlItem& element, int32_t index, YControl* owner, bool replacing) override;

    // Opens a fresh preset window for the manager with the owner control as its owner, in
    // place of the one opened before. The instances' window is built over their target.
    virtual void ShowPresetWindow(YControl* owner) = 0;

    // The plain form of a preset element: a packed one ("compressed") decoded from its
    // hexadecimal text and inflated (plain XML in hexadecimal is read too), any other one
    // copied.
    static void UnpackPreset(YXmlItem& preset, YXmlItem& result);

    // Exchanges the presets file with the exchange script at the address: receives and merges
    // the server's new presets, sends the own presets not yet offered. Answers the number of
    // presets added; throws YException with a message for the user on failure. Blocks for
    // its two requests, each within ExchangeLimits.
    int32_t ExchangeOnline(const YString& address, YControl* owner);
    // Whether the preset window should exchange now: an exchange address is set and the
    // root's "LastOnlineExchange" is missing, unreadable or more than ExchangeIntervalDays
    // away from the current local time.
    bool IsOnlineExchangeDue(YXmlItem& root) const;
    // The preset window's automatic exchange: when due, exchanges and, when presets were
    // added, reads the presets file into the root again. Failures are not shown. Answers
    // whether the root was read again.
    bool ExchangeOnlineWhenDue(YXmlItem& root, YControl* owner);

    // The address of the exchange script; empty turns the automatic exchange off.
    YString ExchangeAddress;
    int32_t ExchangeIntervalDays = 7;
    YPresetExchangeLimits ExchangeLimits;

protected:
    YPresetManagerBase() = default;

    // The presets file for reading: false when it is missing or cannot be read.
    bool ReadPresets(YXmlItem& root);

private:
    void TakeOverOldFile(const YString& path, const YString& old);
};

// The text of "LastOnlineExchange": "2024-03-05 07:08:09".
YString FormatExchangeTime(const YDateTime& time);

// The settings window's exchange-now button over the plug-in's manager: exchanges with the
// maker's exchange script and tells the user the outcome in a box over the owner.
void OnExchangePresetsNow(YAudioEffectPluginToAudioPluginAdapter& plugin, YControl* owner);
// The maker's exchange script: the "ServerAddress" of the plug-in configuration followed by
// "/yonlinepresetexchange.php"; empty without a server.
YString GetPresetExchangeAddress(const YString& serverAddress);
