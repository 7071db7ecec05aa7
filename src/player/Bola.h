// The ball: its weight (each goal scores five times it) and the shot flag.
#pragma once

class Bola {
public:
    static int weight;
    /// Set by the ship's shot; while set, the ship does not catch the ball.
    static bool atirar;
};
