// The colour codes of toolpath vertices. C++ twin: ColourCode in Ostrel/toolpath/ToolpathDisplay.cpp.

// A kind of move that is hidden has alpha 0.
uniform vec4 ColorRapid;
uniform vec4 ColorCut;

bool IsRapid(float code)
{
    return code < 0.5;
}

bool IsArc(float code)
{
    return code > 1.5 && code < 2.5;
}

// A vertex that only approximates an arc, and is no point of the program.
bool IsInsideArc(float code)
{
    return abs(code - 2.0) < 0.1;
}

// The tool gets there without travelling.
bool IsJump(float code)
{
    return code > 2.5;
}

bool IsShown(float code)
{
    return (IsRapid(code) || IsJump(code) ? ColorRapid : ColorCut).a > 0.0;
}
