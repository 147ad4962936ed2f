// Every read is bounds-checked: a template is data from a file and may be cut short or garbled.
#include "DialogTemplate.h"

#include <cstring>

namespace win32 {

namespace {

// A cursor over the template bytes. The first read that would pass the end clears mOk for good;
// that read and every later one yield a zero value, so a whole record can be read before ok() is
// checked.
class Reader {
  public:
    Reader(const BYTE* data, std::size_t size) : mData(data), mSize(size) {}

    bool ok() const { return mOk; }

    template <typename T>
    T read() {
        T value {};
        if (!take(sizeof(T)))
            return value;
        // Copied byte by byte because template fields need not be aligned for T; the bytes are the
        // ones take has just passed over.
        std::memcpy(&value, mData + mPos - sizeof(T), sizeof(T));
        return value;
    }

    // Zero-terminated UTF-16LE, as UTF-8.
    std::string readString() {
        std::string out;
        for (;;) {
            const WORD unit = read<WORD>();
            if (!mOk || unit == 0)
                return out;
            DWORD code = unit;
            // A high surrogate joins the next unit: D83D then DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = U+1F600. A next unit that is no low surrogate is consumed all the same, and
            // U+FFFD is written.
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                const WORD low = read<WORD>();
                if (!mOk)
                    return out;
                code = (low >= 0xDC00 && low <= 0xDFFF) ? 0x10000 + ((DWORD(unit) - 0xD800) << 10) + (low - 0xDC00)
                                                        : 0xFFFD;
            } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                // A low surrogate with no high one before it.
                code = 0xFFFD;
            }
            appendUtf8(out, code);
        }
    }

    NameOrOrdinal readNameOrOrdinal() {
        NameOrOrdinal value;
        const WORD first = peekWord();
        if (!mOk)
            return value;
        // 0xFFFF marks an ordinal in the following word; anything else starts a string, and a lone
        // zero word gives an empty name.
        if (first == 0xFFFF) {
            read<WORD>();
            value.ordinal = read<WORD>();
        } else {
            value.text = readString();
        }
        return value;
    }

    void alignTo4() {
        // Relative to the start of the data: at offset 18 two bytes are skipped, at 20 none.
        const std::size_t pad = (4 - mPos % 4) % 4;
        take(pad);
    }

    std::vector<BYTE> readBytes(std::size_t count) {
        if (!take(count))
            return {};
        return std::vector<BYTE>(mData + mPos - count, mData + mPos);
    }

  private:
    bool take(std::size_t count) {
        // Written as a subtraction so that a huge count cannot wrap the sum; mPos never exceeds
        // mSize.
        if (!mOk || count > mSize - mPos) {
            mOk = false;
            return false;
        }
        mPos += count;
        return true;
    }

    WORD peekWord() {
        if (!mOk || mSize - mPos < 2) {
            mOk = false;
            return 0;
        }
        WORD value;
        std::memcpy(&value, mData + mPos, 2);
        return value;
    }

    // Encodes one code point in one to four bytes; U+00E9 becomes C3 A9.
    static void appendUtf8(std::string& out, DWORD code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    const BYTE* mData;
    std::size_t mSize;
    std::size_t mPos = 0;
    bool mOk = true;
};

} // namespace

// Reads the extended template layout, which starts with version 1 and signature 0xFFFF; any other
// start, a null pointer or a cut-short record gives no template.
std::optional<DialogTemplate> parseDialogTemplate(const void* data, std::size_t size) {
    if (!data)
        return std::nullopt;
    Reader in(static_cast<const BYTE*>(data), size);
    const WORD version = in.read<WORD>();
    const WORD signature = in.read<WORD>();
    if (!in.ok() || version != 1 || signature != 0xFFFF)
        return std::nullopt;

    DialogTemplate dialog;
    dialog.helpId = in.read<DWORD>();
    dialog.exStyle = in.read<DWORD>();
    dialog.style = in.read<DWORD>();
    const WORD itemCount = in.read<WORD>();
    dialog.x = in.read<short>();
    dialog.y = in.read<short>();
    dialog.cx = in.read<short>();
    dialog.cy = in.read<short>();
    dialog.menu = in.readNameOrOrdinal();
    dialog.windowClass = in.readNameOrOrdinal();
    dialog.title = in.readString();
    // The font block is present only when the style carries DS_SETFONT.
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = in.read<WORD>();
        dialog.weight = in.read<WORD>();
        dialog.italic = in.read<BYTE>();
        dialog.charset = in.read<BYTE>();
        dialog.typeface = in.readString();
    }
    if (!in.ok())
        return std::nullopt;

    // Each item starts on a four-byte boundary. The count comes from the header, so a garbled
    // count runs out of data and fails below.
    for (WORD i = 0; i < itemCount; ++i) {
        in.alignTo4();
        DialogItemTemplate item;
        item.helpId = in.read<DWORD>();
        item.exStyle = in.read<DWORD>();
        item.style = in.read<DWORD>();
        item.x = in.read<short>();
        item.y = in.read<short>();
        item.cx = in.read<short>();
        item.cy = in.read<short>();
        item.id = int(in.read<DWORD>());
        item.windowClass = in.readNameOrOrdinal();
        item.text = in.readNameOrOrdinal();
        // The number of creation-data bytes that follow the text, which are kept as they are.
        const WORD extra = in.read<WORD>();
        item.creationData = in.readBytes(extra);
        if (!in.ok())
            return std::nullopt;
        dialog.items.push_back(std::move(item));
    }
    return dialog;
}

} // namespace win32
