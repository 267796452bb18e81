#version 430

#include "Camera.glsl"

uniform int PointFlag; // which kinds of move are shown

layout(location = 0) in vec3 position;
layout(location = 1) in float colourCode;

flat out int shown;

const int kRapids = 1;
const int kFeeds = 2;
const float kFirstFeedCode = 0.5;

void main()
{
    shown = PointFlag & (colourCode < kFirstFeedCode ? kRapids : kFeeds);
    gl_Position = ToClip(position);
}
