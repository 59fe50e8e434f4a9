#pragma once
// Base of every element of the user interface. For now only the scope of its XML loader.

class YControl
{
public:
    // Builds controls, layouts and values from XML by element name.
    class YXmlLoader;
};
