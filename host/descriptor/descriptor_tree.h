// The host's descriptor trees as plain C++ values: a descriptor is an ordered sequence of keyed
// entries, a list an ordered sequence of floats and objects. A copy of a tree behaves as a deep
// copy; its parts are shared until either side changes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/descriptor/shared_bytes.h"
#include "host/descriptor/shared_vector.h"
#include "scene/descriptor_suites.h"

namespace host {

enum class ValueType : uint8_t { Integer = 1, Float, Boolean, String, Data, List };
enum class ItemType : uint8_t { Float = 1, Object };

struct ListItem;
struct Descriptor;

struct DescriptorList {
    SharedVector<ListItem> items;

    void AppendFloat(double value);
    void AppendObject(FourCC itemClass, Descriptor object);
};

// Every key of every record is one of these: small, the heavy parts shared.
struct Value {
    ValueType type = ValueType::Integer;
    union {  // the one the type names
        double number = 0;
        int32_t integer;
        uint8_t boolean;
    };
    SharedBytes bytes;  // the text of a string (no terminator), or the bytes of a data value
    DescriptorList list;
};

struct Entry {
    FourCC key = 0;
    Value value;
};

struct Descriptor {
    SharedVector<Entry> entries;

    // Null when the key is absent.
    const Value* Find(FourCC key) const;
    Value* Find(FourCC key);
    // Replaces the value in place when the key is there, else appends an entry.
    Value& Put(FourCC key, Value value);

    void PutInteger(FourCC key, int32_t value);
    void PutFloat(FourCC key, double value);
    void PutBoolean(FourCC key, uint8_t value);
    void PutString(FourCC key, std::string text);
    void PutData(FourCC key, std::string bytes);
    void PutList(FourCC key, DescriptorList list);
    // Removes the key; false when it was absent.
    bool Remove(FourCC key);
};

struct ListItem {
    ItemType type = ItemType::Float;
    double number = 0;
    FourCC itemClass = 0;
    Descriptor object;
};

// Empty when the trees are equal (doubles bit for bit), else where and how they first differ.
std::string CompareTrees(const Descriptor& expected, const Descriptor& actual);

// A readable, stable text form of a tree: one entry or item per line, nested by indentation.
// Data values show their length and at most `dataBytesShown` leading bytes in hex.
std::string DumpTree(const Descriptor& tree, size_t dataBytesShown = 32);

// 'Nm  ' for printable codes, else 0x hex.
std::string FourCCText(FourCC code);

}  // namespace host
