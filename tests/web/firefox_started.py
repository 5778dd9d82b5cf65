#!/usr/bin/python3
"""Waits until Firefox, just started, has loaded what it loads by itself.

Usage: firefox_started.py QUIET LOG

As it starts, Firefox loads a hidden page for each of its built-in add-ons.
A screen reader that hears two pages end loading within a tenth of a second
of each other may take no notice of the second (Orca 48 does), and then not
take a page opened while those load for the page on screen: it drops what
that page's live region says. This returns once an add-on's page has loaded
and QUIET seconds have passed since the last page, of any kind, loaded.
It prints a line once it listens and one once Firefox has started. What
loaded, and when, goes to LOG.
"""
import sys
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402


def main():
    quiet, log_path = float(sys.argv[1]), sys.argv[2]
    start = time.monotonic()
    last_load = None
    add_on_loaded = False
    log = open(log_path, 'w', buffering=1)

    def loaded(event):
        nonlocal last_load, add_on_loaded
        try:
            address = event.source.get_document_attribute_value('DocURL') or ''
        except GLib.Error:
            address = '(gone before asked)'
        last_load = time.monotonic()
        add_on_loaded = add_on_loaded or address.startswith('moz-extension:')
        log.write(f'{last_load - start:8.3f} loaded {address}\n')

    listener = Atspi.EventListener.new(loaded)
    listener.register('document:load-complete')
    print('listening', flush=True)
    loop = GLib.MainLoop()

    def settled():
        if add_on_loaded and time.monotonic() - last_load >= quiet:
            log.write(f'{time.monotonic() - start:8.3f} settled\n')
            print('started', flush=True)
            loop.quit()
            return False
        return True

    GLib.timeout_add(50, settled)
    loop.run()


if __name__ == '__main__':
    main()
