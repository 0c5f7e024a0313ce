-- Library XBLOX: the attributes through which a design asks for Xilinx X-BLOX
-- bus modules, and the bus encodings they accept.

package xblox is

    type xblox_encoding is (ubin, twos_comp, one_hot, bcd, gray);

    -- The encoding of a bus signal handed to the X-BLOX modules.
    attribute encoding   : string;
    -- Marks a signal or port as an X-BLOX bus.
    attribute blox_bus   : boolean;
    -- Module style requests.
    attribute style      : string;
    attribute async_val  : string;
    attribute sync_val   : string;

end xblox;
