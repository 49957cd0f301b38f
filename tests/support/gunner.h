#pragma once
// A scripted gunner for headless games: the soak runs and the golden recordings play with it.
#include <cmath>
#include <random>

#include "game/simulation.h"
#include "game/world.h"

// Aims at one saucer with a lead for the shell's flight and fires whichever cannon is ready.
// `sloppiness` (pixels) spoils the aim so that some games are lost.
class Gunner {
  public:
    Gunner(unsigned seed, int sloppiness) : rng(seed), wobble(-sloppiness, sloppiness) {}

    SimInput next() {
        SimInput in;
        // Drill bombs first (each one costs a tunnel segment), then the lowest saucer.
        float tx = 0, ty = 0, vx = 0, vy = 0;
        bool found = false;
        for (const Shot& s : shots)
            if (s.active && s.kind == KIND_DRILL_BOMB && s.y < 250 && (!found || s.y > ty)) {
                tx = s.x, ty = s.y, vx = s.dirX * s.speed, vy = s.dirY * s.speed;
                found = true;
            }
        if (!found) {
            const Enemy* target = nullptr;
            for (const Enemy& e : enemies)
                if (e.active && e.x > 0 && e.x < 639 && (!target || e.y > target->y)) target = &e;
            if (!target) return in;
            tx = target->x, ty = target->y;
            vx = target->speed * target->dirX, vy = target->speed * target->dirY;
        }
        // A cannon whose cooldown reads 1 now is ready in this tick (aiming counts it down first).
        const bool leftReady = leftCannon.alive && leftCannon.cooldown <= 1;
        const bool rightReady = rightCannon.alive && rightCannon.cooldown <= 1;
        const Cannon* gun = leftCannon.alive ? &leftCannon : &rightCannon;
        if (leftReady && (!rightReady || tx <= 320)) {
            gun = &leftCannon;
            in.buttons = 1;
        } else if (rightReady) {
            gun = &rightCannon;
            in.buttons = 2;
        }
        // Shells leave the barrel 37 pixels out and fly 10 pixels per tick.
        float px = tx, py = ty;
        for (int i = 0; i < 3; i++) {
            float flight = (std::hypot(px - gun->x, py - gun->y) - 37.0f) / 10.0f;
            px = tx + vx * flight;
            py = ty + vy * flight;
        }
        in.mouseX = static_cast<int>(px) + wobble(rng);
        in.mouseY = static_cast<int>(py) + wobble(rng);
        return in;
    }

  private:
    std::mt19937 rng;
    std::uniform_int_distribution<int> wobble;
};
