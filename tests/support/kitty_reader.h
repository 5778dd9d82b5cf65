// Reads kitty graphics commands back, as a terminal would take them: the
// keys of each command and its payload (base64, pieces joined, inflated
// where o=z), so tests check what an image shows.
#pragma once

#include <zlib.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

struct KittyCommand {
  std::map<std::string, std::string> keys;  // of the first piece
  std::string payload;                      // decoded and inflated
  std::size_t pieces = 0;
  std::size_t at = 0;  // where in the bytes it starts
};

inline std::string kitty_base64_decode(const std::string& text) {
  static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned value = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    const std::size_t digit = digits.find(c);
    if (digit == std::string::npos) throw std::runtime_error("not base64");
    value = value << 6 | static_cast<unsigned>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>(value >> bits & 0xFF);
    }
  }
  return out;
}

inline std::string kitty_inflate(const std::string& data, std::size_t size) {
  std::string out(size, '\0');
  uLongf length = static_cast<uLongf>(size);
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
                 static_cast<uLong>(data.size())) != Z_OK)
    throw std::runtime_error("bad zlib data");
  out.resize(length);
  return out;
}

// Every kitty command in `bytes`, pieces (m=1 ... m=0) joined.
inline std::vector<KittyCommand> read_kitty(const std::string& bytes) {
  std::vector<KittyCommand> commands;
  std::string encoded;
  bool continued = false;
  for (std::size_t at = bytes.find("\x1b_G"); at != std::string::npos; at = bytes.find("\x1b_G", at + 1)) {
    const std::size_t end = bytes.find("\x1b\\", at);
    if (end == std::string::npos) throw std::runtime_error("unterminated command");
    const std::string body = bytes.substr(at + 3, end - at - 3);
    const std::size_t semicolon = std::min(body.find(';'), body.size());
    std::map<std::string, std::string> keys;
    for (std::size_t i = 0; i < semicolon;) {
      const std::size_t comma = std::min(body.find(',', i), semicolon);
      const std::string pair = body.substr(i, comma - i);
      keys[pair.substr(0, pair.find('='))] = pair.substr(pair.find('=') + 1);
      i = comma + 1;
    }
    if (!continued) {
      commands.push_back({keys, {}, 0, at});
      encoded.clear();
    }
    KittyCommand& command = commands.back();
    ++command.pieces;
    if (semicolon < body.size()) encoded += body.substr(semicolon + 1);
    continued = keys.count("m") && keys["m"] == "1";
    if (!continued) {
      command.payload = kitty_base64_decode(encoded);
      if (command.keys.count("o") && command.keys["o"] == "z")
        command.payload = kitty_inflate(command.payload, std::stoul(command.keys["s"]) * std::stoul(command.keys["v"]) * 4);
    }
  }
  return commands;
}
