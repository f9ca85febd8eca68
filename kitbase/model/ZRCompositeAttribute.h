#pragma once

#include "kitbase/model/ZRStringAttribute.h"

// A text parameter made of fixed fields, each shown by another attribute through a ZRAttributeField.
class ZRCompositeAttribute : public ZRStringAttribute {
public:
    explicit ZRCompositeAttribute(ZRDevice*& device);
    ~ZRCompositeAttribute() override;

    virtual std::string GetFieldAsString(short start, short length);
    // Puts the text over the field and writes the whole text; false when the field does not fit.
    // On line the other fields are written as the drive holds them at that moment: the word is read
    // first, and when that read fails (told as any read's failure) nothing is written.
    virtual bool SetFieldAsString(const std::string& text, short start, short length);
};
