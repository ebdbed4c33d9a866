#!/usr/bin/env python3
"""python-can as an independent peer on the bus simulator, beside Velmor, Pelvik, then Zennick.

python-can joins the simulator with its own slcan interface (socket://127.0.0.1:PORT,
standard identifiers) and asks the simulated module for an acquisition. It then watches
Velmor (run through its terminal front end) start up and regulate, and sends Velmor a reading
that Velmor shows and answers; then watches Pelvik write and read the module's byte, and sends
Pelvik a message that Pelvik shows; then watches Zennick's clicks and the boxes of its reply.

    python_can_peer_test.py CANBUS_SIM VELMOR PELVIK ZENNICK
"""
import os
import queue
import signal
import subprocess
import sys
import threading
import time

import can

LIMIT = 5.0  # seconds for every wait


def lines_of(stream):
    """A queue that gets each line of `stream` as it comes, then None at its end."""
    lines = queue.Queue()

    def read():
        for line in stream:
            lines.put(line.decode("utf-8", errors="replace").rstrip("\n"))
        lines.put(None)

    threading.Thread(target=read, daemon=True).start()
    return lines


def wait_for_line(lines, text, limit=LIMIT):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        try:
            line = lines.get(timeout=max(0.0, deadline - time.monotonic()))
        except queue.Empty:
            break
        if line is None:
            break
        if text in line:
            return line
    raise AssertionError(f"no line with {text!r} within {limit} s")


def shown(message):
    return "%03X#%s" % (message.arbitration_id, message.data.hex().upper())


def frames_until(bus, last, count_limit=50):
    """What python-can receives until a frame shown as `last` (included)."""
    seen = []
    deadline = time.monotonic() + LIMIT
    while time.monotonic() < deadline and len(seen) < count_limit:
        message = bus.recv(timeout=max(0.0, deadline - time.monotonic()))
        if message is None:
            continue
        assert not message.is_extended_id, shown(message)
        seen.append(shown(message))
        if seen[-1] == last:
            return seen
    raise AssertionError(f"{last} never came; python-can saw {seen}")


def stop(process, sig):
    """Ends a process we started, by its pid, within bounded time; its exit code."""
    if process.poll() is None:
        os.kill(process.pid, sig)
    try:
        return process.wait(timeout=LIMIT)
    except subprocess.TimeoutExpired:
        os.kill(process.pid, signal.SIGKILL)
        process.wait(timeout=LIMIT)
        raise AssertionError(f"pid {process.pid} did not end on signal {sig}")


def start_program(path, port):
    """A program on the simulator's bus, driven through its terminal front end."""
    env = dict(os.environ, LORVEX_BUS=f"slcan:tcp:127.0.0.1:{port}")
    env.pop("LORVEX_TRACE", None)
    env.pop("DISPLAY", None)  # the terminal front end, even when run from a desktop
    program = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
    return program, lines_of(program.stdout)


def type_in(program, commands):
    program.stdin.write(commands.encode("utf-8"))
    program.stdin.flush()


def wait_until_shown(program, lines, text):
    """The terminal shows what changed on its own at the next command: asks to be shown
    the window until `text` is there."""
    deadline = time.monotonic() + LIMIT
    while time.monotonic() < deadline:
        type_in(program, "show\n")
        try:
            return wait_for_line(lines, text, limit=0.2)
        except AssertionError:
            pass
    raise AssertionError(f"{text!r} was never shown within {LIMIT} s")


def main(canbus_sim, velmor_path, pelvik_path, zennick_path):
    sim = subprocess.Popen([canbus_sim, "--port", "0", "--quiet"], stdout=subprocess.PIPE)
    velmor = None
    pelvik = None
    zennick = None
    bus = None
    try:
        sim_lines = lines_of(sim.stdout)
        listening = wait_for_line(sim_lines, "listening on 127.0.0.1:")
        port = int(listening.split("127.0.0.1:")[1].split()[0])

        bus = can.interface.Bus(interface="slcan", channel=f"socket://127.0.0.1:{port}",
                                bitrate=500000, sleep_after_open=0)

        # The simulated module answers python-can's own acquisition request.
        bus.send(can.Message(arbitration_id=0x12F, data=[0x01, 0x61], is_extended_id=False))
        assert frames_until(bus, "1AF#3303000000000000") == ["1AF#3303000000000000"]

        # Velmor joins the same bus: python-can sees its start messages, its request, the
        # module's reply and Velmor's output word.
        velmor, velmor_lines = start_program(velmor_path, port)
        wait_for_line(velmor_lines, "Initialisation...")
        type_in(velmor, "ok\ntype 1006 25.5\nclick 1005\n")
        seen = frames_until(bus, "53F#FF0F000800080008")
        assert seen == ["01F#0141", "01F#0150", "51F#08", "12F#0161", "1AF#3303000000000000",
                        "53F#FF0F000800080008"], seen
        wait_for_line(velmor_lines, '[1007] EDIT "19.995117"')

        # A reading python-can sends reaches Velmor's display (25.0, below 25.5: heat).
        bus.send(can.Message(arbitration_id=0x1AF, data=[0x00, 0x04, 0, 0, 0, 0, 0, 0], is_extended_id=False))
        assert frames_until(bus, "53F#FF0F000800080008") == ["53F#FF0F000800080008"]
        wait_until_shown(velmor, velmor_lines, '[1007] EDIT "25.000000"')

        # The end of its input closes Velmor's window; it exits with 0.
        velmor.stdin.close()
        assert velmor.wait(timeout=LIMIT) == 0

        # Pelvik: its start messages, the byte it writes and the module's answer to its read.
        pelvik, pelvik_lines = start_program(pelvik_path, port)
        assert frames_until(bus, "01F#0150") == ["01F#0141", "01F#0150"]
        type_in(pelvik, "type 1007 90\nclick 1000\nalt l\n")
        assert frames_until(bus, "19F#5A") == ["51F#5A", "11F#0161", "19F#5A"]
        wait_until_shown(pelvik, pelvik_lines, '[1006] STATIC "5A "')

        # A message python-can sends reaches Pelvik's display.
        bus.send(can.Message(arbitration_id=0x19F, data=[0xA5, 0x3C, 0x00], is_extended_id=False))
        wait_until_shown(pelvik, pelvik_lines, '[1006] STATIC "A5 3C 00 "')
        pelvik.stdin.close()
        assert pelvik.wait(timeout=LIMIT) == 0

        # Zennick: a right click writes 0xFF, a left click reads it back, and the module's
        # answer is announced, then shown.
        zennick, zennick_lines = start_program(zennick_path, port)
        assert frames_until(bus, "51F#55") == ["01F#0141", "01F#0150", "51F#55"]
        type_in(zennick, "right\nleft\n")
        assert frames_until(bus, "19F#FF") == ["51F#FF", "11F#0161", "19F#FF"]
        wait_until_shown(zennick, zennick_lines, "un message recu !!!")
        type_in(zennick, "ok\n")
        wait_until_shown(zennick, zennick_lines, "Donn\u00e9e:  FF")
        type_in(zennick, "ok\n")
        zennick.stdin.close()
        assert zennick.wait(timeout=LIMIT) == 0
        bus.shutdown()
        bus = None
        assert stop(sim, signal.SIGINT) == 0, "the simulator did not stop cleanly on Ctrl+C"
        wait_for_line(sim_lines, "canbus-sim: stopped")
        print("python-can exchanged frames with the module, Velmor, Pelvik and Zennick")
        return 0
    finally:
        if bus is not None:
            bus.shutdown()
        for process in (velmor, pelvik, zennick, sim):
            if process is not None and process.poll() is None:
                stop(process, signal.SIGTERM)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]))
