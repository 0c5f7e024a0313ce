-- A priority encoder of IF/ELSIF with a default before it.
entity priority is
  port (req : in bit_vector(3 downto 0);
        grant : out bit_vector(1 downto 0);
        valid : out bit);
end priority;
architecture r of priority is
begin
  process (req)
  begin
    valid <= '1';
    if req(3) = '1' then
      grant <= "11";
    elsif req(2) = '1' then
      grant <= "10";
    elsif req(1) = '1' then
      grant <= "01";
    elsif req(0) = '1' then
      grant <= "00";
    else
      grant <= "00";
      valid <= '0';
    end if;
  end process;
end r;
