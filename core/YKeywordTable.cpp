#include "core/YKeywordTable.h"

#include <climits>
#include <cstring>

namespace {

// Hash of the first `prefix` characters (8-bit characters sign-extended): A-Z lowered, the
// low byte taken as a signed byte, weighted by the position.
template <class CharAt>
int32_t HashPrefix(int32_t prefix, int32_t length, CharAt charAt)
{
    const int32_t limit = prefix < length ? prefix : length;
    if (limit <= 0)
        return 1;
    uint32_t h = 1;
    for (int32_t k = 0; k < limit; ++k) {
        int32_t c = charAt(k);
        if (c >= 65 && c <= 90)
            c += 32;
        const int32_t b = static_cast<int8_t>(static_cast<uint8_t>(c & 0xFF));
        h ^= static_cast<uint32_t>(b * (k + 5));
    }
    return static_cast<int32_t>(h);
}

int32_t HashName(int32_t prefix, const char* name)
{
    const int32_t length = name != nullptr ? static_cast<int32_t>(std::strlen(name)) : 0;
    return HashPrefix(prefix, length, [name](int32_t k) {
        return static_cast<int32_t>(static_cast<int16_t>(static_cast<signed char>(name[k])));
    });
}

int32_t Bucket(int32_t hash, int32_t count)
{
    return static_cast<int32_t>(static_cast<uint32_t>(hash) % static_cast<uint32_t>(count));
}

const char* const kRangeModeNames[] = {
    "Up and down", "Full range", "Up only", "Down only", "Interval"
};

const char* const kNoteControllerModeNames[] = {
    "Linear", "Logarithmic", "On/Off", "On/Off (all octaves)", "Switch", "Switch (all octaves)"
};

const char* const kThreadPriorityNames[] = {
    "Idle", "Lowest", "Low", "Normal", "High", "Highest", "Critical"
};

const char* const kEditorModeNames[] = {
    "Sliders", "Knobs", "Buttons"
};

const char* const kEnvelopePointTypeNames[] = {
    "Mode 1", "Mode 2", "Mode 3", "Free 1", "Double 1", "Smooth 1", "Smooth 2", "Stairs", "Pulses",
    "Saw", "Triangles", "Sines"
};

const char* const kEnvelopeSmoothingTypeNames[] = {
    "Mode 1", "Mode 2"
};

const char* const kSignalGeneratorModeNames[] = {
    "Normal", "Harmonics"
};


const char* const kHorizontalObjectLayoutNames[] = {
    "Left", "Center", "Right"
};

const char* const kVerticalObjectLayoutNames[] = {
    "Top", "Center", "Bottom"
};

const char* const kBitmapFillNames[] = {
    "Stretch", "HPattern", "VPattern", "Pattern"
};

const char* const kColorOpNames[] = {
    "None", "Alphablend", "Modulate", "Copy", "Overlay", "Color", "Invert", "Add", "Subtract",
    "Lighten", "Darken", "Difference", "IncContrast", "DecContrast", "LightenByContrast",
    "DarkenByContrast", "AddAndOverflow"
};

const char* const kAlignmentNames[] = {
    "center,center", "left,center", "right,center", "yyy", "center,top", "left,top", "right,top",
    "xxx", "center,bottom", "left,bottom", "right,bottom"
};

const char* const kCaptionTypeNames[] = {
    "none", "small", "normal", "large"
};

const char* const kModalValueNames[] = {
    "none", "ok", "cancel", "yes", "no"
};

const char* const kCheckBoxStateNames[] = {
    "off", "on", "grayed"
};

const char* const kStdCursorNames[] = {
    "arrow", "wait", "cross", "ibeam", "link", "no", "pen", "eraser", "selection", "move", "size",
    "arrowud", "arrowlr", "hollow"
};

const char* const kStdFontNames[] = {
    "normal", "bold", "italic", "small", "large1", "large2", "large3", "large4"
};

const char* const kStdBitmapNames[] = {
    "yes", "no", "notice", "question", "exclamation"
};

const char* const kStdColorNames[] = {
    "text", "shape", "highlight", "light", "dark", "red", "green", "blue"
};

const char* const kChannelModeNames[] = {
    "Left + Right", "Left", "Right", "Mono", "Stereo", "Mono + Stereo", "Left + Right (neg)",
    "Surround"
};

const char* const kLayoutCornerNames[] = {
    "corner0", "corner1", "corner2", "corner3", "left", "top", "right", "bottom"
};

const char* const kControlTypeNames[] = {
    "empty", "nobackground", "window", "panel", "control", "static", "button", "captionbutton",
    "checkbox", "tracker", "rotator", "knob", "hscrollbar", "vscrollbar", "edit", "switcher",
    "progressbar", "listbox", "treecontrol", "tabset", "menu", "menubar"
};

const char* const kStyleMetricNames[] = {
    "deflayoutspace", "scrollerlayoutspace", "xspaceinycontent", "yspaceinycontent",
    "xborderinycontent", "yborderinycontent", "defaultlistboxitemheight", "listboxitemcheckboxsize",
    "defaulttreeitemheight", "treeitemcheckboxsize", "alphaenabled", "alphadisabled",
    "tabsetleftsize", "tabsetrightsize", "tabsetoverlapsize", "menubarleftsize", "menubarrightsize",
    "menubaroverlapsize", "checkboxiconsize", "maxstdiconsizex", "maxstdiconsizey",
    "maxstdbitmapsizex", "maxstdbitmapsizey", "hsplittersize", "vsplittersize", "windowbordersizex",
    "windowbordersizey"
};

const char* const kStdIconNames[] = {
    "left", "right", "up", "down", "add", "delete", "moveup", "movedown", "duplicate", "report",
    "list", "eye", "plus", "minus", "mul", "div", "close", "maximize", "unmaximize", "minimize",
    "help", "collapse", "load", "save", "saveas", "deletefile", "directory", "directoryup",
    "cancel", "ok", "default", "enable", "pencil", "selector", "eraser", "arrow", "clipboardcopy",
    "clipboardpaste", "process", "play", "pause", "zoomin", "zoomout", "zoomdefault", "bullet1",
    "bullet2", "bullet3", "checkboxoff", "checkboxon", "checkboxgrayed", "www", "mail", "phone"
};

const char* const kLocaleLanguageNames[] = {
    "Default", "C", "Abkhazian", "Afan", "Afar", "Afrikaans", "Albanian", "Amharic", "Arabic",
    "Armenian", "Assamese", "Aymara", "Azerbaijani", "Bashkir", "Basque", "Bengali", "Bhutani",
    "Bihari", "Bislama", "Breton", "Bulgarian", "Burmese", "Byelorussian", "Cambodian", "Catalan",
    "Chinese", "Corsican", "Croatian", "Czech", "Danish", "Dutch", "English", "Esperanto",
    "Estonian", "Faroese", "Fiji", "Finnish", "French", "Frisian", "Gaelic", "Galician", "Georgian",
    "German", "Greek", "Greenlandic", "Guarani", "Gujarati", "Hausa", "Hebrew", "Hindi",
    "Hungarian", "Icelandic", "Indonesian", "Interlingua", "Interlingue", "Inuktitut", "Inupiak",
    "Irish", "Italian", "Japanese", "Javanese", "Kannada", "Kashmiri", "Kazakh", "Kinyarwanda",
    "Kirghiz", "Korean", "Kurdish", "Kurundi", "Laothian", "Latin", "Latvian", "Lingala",
    "Lithuanian", "Macedonian", "Malagasy", "Malay", "Malayalam", "Maltese", "Maori", "Marathi",
    "Moldavian", "Mongolian", "Nauru", "Nepali", "Norwegian", "Occitan", "Oriya", "Pashto",
    "Persian", "Polish", "Portuguese", "Punjabi", "Quechua", "RhaetoRomance", "Romanian", "Russian",
    "Samoan", "Sangho", "Sanskrit", "Serbian", "SerboCroatian", "Sesotho", "Setswana", "Shona",
    "Sindhi", "Singhalese", "Siswati", "Slovak", "Slovenian", "Somali", "Spanish", "Sundanese",
    "Swahili", "Swedish", "Tagalog", "Tajik", "Tamil", "Tatar", "Telugu", "Thai", "Tibetan",
    "Tigrinya", "Tonga", "Tsonga", "Turkish", "Turkmen", "Twi", "Uigur", "Ukrainian", "Urdu",
    "Uzbek", "Vietnamese", "Volapuk", "Welsh", "Wolof", "Xhosa", "Yiddish", "Yoruba", "Zhuang",
    "Zulu", "Nynorsk"
};

const char* const kLocaleCountryNames[] = {
    "Default", "Afghanistan", "Albania", "Algeria", "AmericanSamoa", "Andorra", "Angola",
    "Anguilla", "Antarctica", "AntiguaAndBarbuda", "Argentina", "Armenia", "Aruba", "Australia",
    "Austria", "Azerbaijan", "Bahamas", "Bahrain", "Bangladesh", "Barbados", "Belarus", "Belgium",
    "Belize", "Benin", "Bermuda", "Bhutan", "Bolivia", "BosniaAndHerzegowina", "Botswana",
    "BouvetIsland", "Brazil", "BritishIndianOceanTerritory", "BruneiDarussalam", "Bulgaria",
    "BurkinaFaso", "Burundi", "Cambodia", "Cameroon", "Canada", "CapeVerde", "CaymanIslands",
    "CentralAfricanRepublic", "Chad", "Chile", "China", "ChristmasIsland", "CocosIslands",
    "Colombia", "Comoros", "DemocraticRepublicOfCongo", "PeoplesRepublicOfCongo", "CookIslands",
    "CostaRica", "IvoryCoast", "Croatia", "Cuba", "Cyprus", "CzechRepublic", "Denmark", "Djibouti",
    "Dominica", "DominicanRepublic", "EastTimor", "Ecuador", "Egypt", "ElSalvador",
    "EquatorialGuinea", "Eritrea", "Estonia", "Ethiopia", "FalklandIslands", "FaroeIslands", "Fiji",
    "Finland", "France", "MetropolitanFrance", "FrenchGuiana", "FrenchPolynesia",
    "FrenchSouthernTerritories", "Gabon", "Gambia", "Georgia", "Germany", "Ghana", "Gibraltar",
    "Greece", "Greenland", "Grenada", "Guadeloupe", "Guam", "Guatemala", "Guinea", "GuineaBissau",
    "Guyana", "Haiti", "HeardAndMcDonaldIslands", "Honduras", "HongKong", "Hungary", "Iceland",
    "India", "Indonesia", "Iran", "Iraq", "Ireland", "Israel", "Italy", "Jamaica", "Japan",
    "Jordan", "Kazakhstan", "Kenya", "Kiribati", "DemocraticRepublicOfKorea", "RepublicOfKorea",
    "Kuwait", "Kyrgyzstan", "Lao", "Latvia", "Lebanon", "Lesotho", "Liberia",
    "LibyanArabJamahiriya", "Liechtenstein", "Lithuania", "Luxembourg", "Macau", "Macedonia",
    "Madagascar", "Malawi", "Malaysia", "Maldives", "Mali", "Malta", "MarshallIslands",
    "Martinique", "Mauritania", "Mauritius", "Mayotte", "Mexico", "Micronesia", "Moldova", "Monaco",
    "Mongolia", "Montserrat", "Morocco", "Mozambique", "Myanmar", "Namibia", "Nauru", "Nepal",
    "Netherlands", "NetherlandsAntilles", "NewCaledonia", "NewZealand", "Nicaragua", "Niger",
    "Nigeria", "Niue", "NorfolkIsland", "NorthernMarianaIslands", "Norway", "Oman", "Pakistan",
    "Palau", "PalestinianTerritory", "Panama", "PapuaNewGuinea", "Paraguay", "Peru", "Philippines",
    "Pitcairn", "Poland", "Portugal", "PuertoRico", "Qatar", "Reunion", "Romania",
    "RussianFederation", "Rwanda", "SaintKittsAndNevis", "StLucia", "StVincentAndTheGrenadines",
    "Samoa", "SanMarino", "SaoTomeAndPrincipe", "SaudiArabia", "Senegal", "Seychelles",
    "SierraLeone", "Singapore", "Slovakia", "Slovenia", "SolomonIslands", "Somalia", "SouthAfrica",
    "SouthGeorgiaAndTheSouthSandwichIslands", "Spain", "SriLanka", "StHelena",
    "StPierreAndMiquelon", "Sudan", "Suriname", "SvalbardAndJanMayenIslands", "Swaziland", "Sweden",
    "Switzerland", "SyrianArabRepublic", "Taiwan", "Tajikistan", "Tanzania", "Thailand", "Togo",
    "Tokelau", "Tonga", "TrinidadAndTobago", "Tunisia", "Turkey", "Turkmenistan",
    "TurksAndCaicosIslands", "Tuvalu", "Uganda", "Ukraine", "UnitedArabEmirates", "UnitedKingdom",
    "UnitedStates", "UnitedStatesMinorOutlyingIslands", "Uruguay", "Uzbekistan", "Vanuatu",
    "VaticanCityState", "Venezuela", "VietNam", "BritishVirginIslands", "USVirginIslands",
    "WallisAndFutunaIslands", "WesternSahara", "Yemen", "Yugoslavia", "Zambia", "Zimbabwe"
};

} // namespace


constinit YKeywordTableData YRangeModeKeywords(kRangeModeNames, 5);
constinit YKeywordTableData YNoteControllerModeKeywords(kNoteControllerModeNames, 6);
constinit YKeywordTableData YThreadPriorityKeywords(kThreadPriorityNames, 7);
constinit YKeywordTableData YEditorModeKeywords(kEditorModeNames, 3);
constinit YKeywordTableData YEnvelopePointTypeKeywords(kEnvelopePointTypeNames, 12);
constinit YKeywordTableData YEnvelopeSmoothingTypeKeywords(kEnvelopeSmoothingTypeNames, 2);
constinit YKeywordTableData YSignalGeneratorModeKeywords(kSignalGeneratorModeNames, 2);
constinit YKeywordTableData YHorizontalObjectLayoutKeywords(kHorizontalObjectLayoutNames, 3);
constinit YKeywordTableData YVerticalObjectLayoutKeywords(kVerticalObjectLayoutNames, 3);
constinit YKeywordTableData YBitmapFillKeywords(kBitmapFillNames, 4);
constinit YKeywordTableData YColorOpKeywords(kColorOpNames, 17);
constinit YKeywordTableData YAlignmentKeywords(kAlignmentNames, 11);
constinit YKeywordTableData YCaptionTypeKeywords(kCaptionTypeNames, 4);
constinit YKeywordTableData YModalValueKeywords(kModalValueNames, 5);
constinit YKeywordTableData YCheckBoxStateKeywords(kCheckBoxStateNames, 3);
constinit YKeywordTableData YStdCursorKeywords(kStdCursorNames, 14);
constinit YKeywordTableData YStdFontKeywords(kStdFontNames, 8);
constinit YKeywordTableData YStdBitmapKeywords(kStdBitmapNames, 5);
constinit YKeywordTableData YStdColorKeywords(kStdColorNames, 8);
constinit YKeywordTableData YChannelModeKeywords(kChannelModeNames, 8);
constinit YKeywordTableData YLayoutCornerKeywords(kLayoutCornerNames, 8);
constinit YKeywordTableData YControlTypeKeywords(kControlTypeNames, 22);
constinit YKeywordTableData YStyleMetricKeywords(kStyleMetricNames, 27);
constinit YKeywordTableData YStdIconKeywords(kStdIconNames, 53);
constinit YKeywordTableData YLocaleLanguageKeywords(kLocaleLanguageNames, 142);
constinit YKeywordTableData YLocaleCountryKeywords(kLocaleCountryNames, 241);

int32_t YKeywordTableData::Hash(const YString& name) const
{
    return HashPrefix(mPrefixLength, name.GetLength(),
                      [&name](int32_t k) { return static_cast<int32_t>(name.GetAt(k)); });
}

YString YKeywordTableData::NameAt(int32_t index) const
{
    const char* name = mNames[index];
    return name != nullptr ? YString(name) : YString();
}

void YKeywordTableData::Build()
{
    if (mBuilt.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> lock(mBuildMutex);
    if (mBuilt.load(std::memory_order_relaxed))
        return;
    BuildLocked();
    mBuilt.store(true, std::memory_order_release);
}

void YKeywordTableData::BuildLocked()
{
    const int32_t n = mCount;
    int32_t maxLength = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t length = mNames[i] != nullptr ? static_cast<int32_t>(std::strlen(mNames[i])) : 0;
        if (length > maxLength)
            maxLength = length;
    }

    std::vector<int32_t> buckets(static_cast<size_t>(n));
    std::vector<int32_t> counts(static_cast<size_t>(n));
    auto hashAll = [&](int32_t prefix) {
        for (int32_t i = 0; i < n; ++i)
            buckets[i] = Bucket(HashName(prefix, mNames[i]), n);
    };

    // The shortest prefix whose largest bucket holds at most two names; else the one with
    // the best score, where a longer prefix must lower the collisions clearly to win.
    int32_t prefix = 1;
    int32_t bestLength = 1;
    int64_t bestScore = INT_MAX;
    bool stopped = false;
    if (maxLength >= 1) {
        for (; prefix <= maxLength; ++prefix) {
            hashAll(prefix);
            std::fill(counts.begin(), counts.end(), 0);
            for (int32_t i = 0; i < n; ++i)
                ++counts[buckets[i]];
            int64_t largest = 0;
            int64_t collisions = 0;
            for (int32_t b = 0; b < n; ++b) {
                if (counts[b] > largest)
                    largest = counts[b];
                if (counts[b] > 1)
                    collisions += counts[b] - 1;
            }
            const int64_t product = largest * collisions;
            if (prefix + product < bestScore) {
                bestLength = prefix;
                if (largest <= 2) {
                    stopped = true;
                    break;
                }
                bestScore = prefix / 4 + product;
            }
        }
    }
    if (!stopped) {
        prefix = bestLength;
        hashAll(prefix);
    }
    mPrefixLength = prefix;

    // Names take their bucket's own position when it is free; the others fill the free
    // positions in order and are linked right behind their bucket's head.
    mSlot.assign(static_cast<size_t>(n), 0);
    mNext.assign(static_cast<size_t>(n), n);
    std::vector<bool> used(static_cast<size_t>(n), false);
    std::vector<bool> placed(static_cast<size_t>(n), false);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t b = buckets[i];
        if (!used[b]) {
            used[b] = true;
            mSlot[b] = i;
            placed[i] = true;
        }
    }
    int32_t cursor = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (placed[i])
            continue;
        while (cursor < n && used[cursor])
            ++cursor;
        const int32_t b = buckets[i];
        mNext[cursor] = mNext[b];
        mNext[b] = cursor;
        mSlot[cursor] = i;
        ++cursor;
    }
}

int32_t YKeywordTableData::Find(const YString& name)
{
    if (name.IsEmpty() || mCount <= 0)
        return 0;
    Build();
    int32_t a = Bucket(Hash(name), mCount);
    while (a != mCount) {
        const int32_t i = mSlot[a];
        const char* entry = mNames[i];
        if (YString::CompareRegion(name, 0, YString(entry != nullptr ? entry : ""), 0, YString::WholeString) == 0)
            return i;
        a = mNext[a];
    }
    return 0;
}
