#!/usr/bin/env python3
"""python-can as an independent peer on the bus simulator, beside Velmor.

python-can joins the simulator with its own slcan interface (socket://127.0.0.1:PORT,
standard identifiers), asks the simulated module for an acquisition, then watches Velmor
(run through its terminal front end) start up and regulate, and sends Velmor a reading that
Velmor shows and answers.

    python_can_peer_test.py CANBUS_SIM VELMOR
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
            lines.put(line.decode("latin-1").rstrip("\n"))
        lines.put(None)

    threading.Thread(target=read, daemon=True).start()
    return lines


def wait_for_line(lines, text):
    deadline = time.monotonic() + LIMIT
    while time.monotonic() < deadline:
        try:
            line = lines.get(timeout=max(0.0, deadline - time.monotonic()))
        except queue.Empty:
            break
        if line is None:
            break
        if text in line:
            return line
    raise AssertionError(f"no line with {text!r} within {LIMIT} s")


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


def main(canbus_sim, velmor_path):
    sim = subprocess.Popen([canbus_sim, "--port", "0", "--quiet"], stdout=subprocess.PIPE)
    velmor = None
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
        env = dict(os.environ, LORVEX_BUS=f"slcan:tcp:127.0.0.1:{port}")
        env.pop("LORVEX_TRACE", None)
        velmor = subprocess.Popen([velmor_path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
        velmor_lines = lines_of(velmor.stdout)
        wait_for_line(velmor_lines, "Initialisation...")
        velmor.stdin.write(b"ok\ntype 1006 25.5\nclick 1005\n")
        velmor.stdin.flush()
        seen = frames_until(bus, "53F#FF0F000800080008")
        assert seen == ["01F#0141", "01F#0150", "51F#08", "12F#0161", "1AF#3303000000000000",
                        "53F#FF0F000800080008"], seen
        wait_for_line(velmor_lines, '[1007] EDIT "19.995117"')

        # A reading python-can sends reaches Velmor's display (25.0, below 25.5: heat).
        bus.send(can.Message(arbitration_id=0x1AF, data=[0x00, 0x04, 0, 0, 0, 0, 0, 0], is_extended_id=False))
        assert frames_until(bus, "53F#FF0F000800080008") == ["53F#FF0F000800080008"]
        # The terminal shows what changed on its own at the next command.
        velmor.stdin.write(b"show\n")
        velmor.stdin.flush()
        wait_for_line(velmor_lines, '[1007] EDIT "25.000000"')

        # The end of its input closes Velmor's window; it exits with 0.
        velmor.stdin.close()
        assert velmor.wait(timeout=LIMIT) == 0
        bus.shutdown()
        bus = None
        assert stop(sim, signal.SIGINT) == 0, "the simulator did not stop cleanly on Ctrl+C"
        wait_for_line(sim_lines, "canbus-sim: stopped")
        print("python-can exchanged frames with the module and with Velmor")
        return 0
    finally:
        if bus is not None:
            bus.shutdown()
        for process in (velmor, sim):
            if process is not None and process.poll() is None:
                stop(process, signal.SIGTERM)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
