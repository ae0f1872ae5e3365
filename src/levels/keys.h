#pragma once
// Every key the game keeps in the persistent store, with its type. No other
// file spells a key: read and write through these.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/store.h"

namespace keys {

template <class T> class Key {
public:
  constexpr explicit Key(std::string_view name) : name_(name) {}
  std::string_view name() const { return name_; }
  T get(const engine::Store& s) const;
  // Integers only: the value read when the key is absent.
  T get(const engine::Store& s, T absent) const requires std::is_same_v<T, std::int32_t> {
    return s.getInt(name_, absent);
  }
  void set(engine::Store& s, const T& v) const;

private:
  std::string_view name_;
};

// A key built at run time: a fixed word followed by a decimal number
// without leading zeros ("TargetLevel12", "day3"), or the number alone.
template <class T> class NumberedKey {
public:
  NumberedKey(std::string_view word, int n) : name_(std::string(word) + std::to_string(n)) {}
  std::string_view name() const { return name_; }
  T get(const engine::Store& s) const { return Key<T>(name_).get(s); }
  void set(engine::Store& s, const T& v) const { Key<T>(name_).set(s, v); }

private:
  std::string name_;
};

template <> inline std::int32_t Key<std::int32_t>::get(const engine::Store& s) const {
  return s.getInt(name_);
}
template <> inline float Key<float>::get(const engine::Store& s) const { return s.getFloat(name_); }
template <> inline std::string Key<std::string>::get(const engine::Store& s) const {
  return s.getString(name_);
}
template <> inline void Key<std::int32_t>::set(engine::Store& s, const std::int32_t& v) const {
  s.setInt(name_, v);
}
template <> inline void Key<float>::set(engine::Store& s, const float& v) const {
  s.setFloat(name_, v);
}
template <> inline void Key<std::string>::set(engine::Store& s, const std::string& v) const {
  s.setString(name_, v);
}

using IntKey = Key<std::int32_t>;

// Level state of level n: 0 locked, 1 unlocked, 2..4 won with 1..3 stars.
inline NumberedKey<std::int32_t> Level(int n) { return {"", n}; }
// Return limit of level n, shown by the level map.
inline NumberedKey<std::int32_t> TargetLevel(int n) { return {"TargetLevel", n}; }
// Day k of the daily-bonus calendar claimed.
inline NumberedKey<std::int32_t> Day(int k) { return {"day", k}; }

inline constexpr IntKey CurrentLevel{"CurrentLevel"};
inline constexpr IntKey LastLevel{"LastLevel"};
inline constexpr IntKey Gold{"Gold"};
inline constexpr IntKey Fireball{"Fireball"};
inline constexpr IntKey Paddle{"Paddle"};
inline constexpr IntKey Limit{"Limit"};
inline constexpr IntKey SoundOn{"SoundOn"}; // 1 = effects off
inline constexpr IntKey MusicOn{"MusicOn"}; // 1 = music off
inline constexpr Key<float> Camera{"Camera"};
inline constexpr IntKey NewPlayer{"newPlayer"};
inline constexpr IntKey SaveData{"SaveData"};
inline constexpr IntKey RateUs{"rateus"};
inline constexpr IntKey NotifyLevelId{"notify_level_id"};
inline constexpr IntKey NotifyBonusId{"notify_bonus_id"};
inline constexpr Key<std::string> BonusDay{"bonusday"};
inline constexpr IntKey Bonus200{"bonus200"};
inline constexpr IntKey Bonus400{"bonus400"};

} // namespace keys
