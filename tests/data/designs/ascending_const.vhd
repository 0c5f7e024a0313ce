-- Constants of ascending ranges, from a string and from an aggregate, in
-- an architecture and in a process: element 0 is the leftmost.
entity ascending_const is
  port (k : in integer range 0 to 3;
        whole : out bit_vector(0 to 3);
        s1, s2, s3, picked : out bit);
end ascending_const;

architecture r of ascending_const is
  constant vs : bit_vector(0 to 3) := "1000";
  constant va : bit_vector(0 to 3) := ('1', '1', '0', '0');
begin
  whole <= vs;
  s1 <= vs(0);
  s2 <= va(1);
  picked <= va(k);
  process (k)
    constant ps : bit_vector(0 to 3) := "0010";
  begin
    s3 <= ps(2);
  end process;
end r;
