#pragma once

#include <string>

namespace fake
{

// The QR code of `text` (byte mode, error correction M) as a black-on-white
// PNG with a quiet zone of four modules, each module `scale` pixels, written
// as "data:image/png;base64,...": the picture a share answer carries. Empty
// when the text does not fit in a QR code.
std::string qrPngDataUrl(const std::string& text, int scale = 6);

}
