// A letter of another alphabet put on a free key of the display's keyboard map for a while, as a second
// layout holds it: a simulated key press then sends that letter itself, which the toolkit reads only
// once it has reread the map.
#pragma once

class MappedKey
{
public:
    // `keysym`: the X key symbol of the letter (the same number as GDK's key value).
    explicit MappedKey(unsigned long keysym);
    ~MappedKey(); // the key is free again
    MappedKey(const MappedKey&) = delete;
    MappedKey& operator=(const MappedKey&) = delete;

    bool IsMapped() const { return m_code != 0; }

private:
    void* m_display = nullptr;
    int m_code = 0;
};
