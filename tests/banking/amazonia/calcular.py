#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from Banco da Amazônia's written rules, apart
# from the program: python3 calcular.py > boletos-esperado.tsv. The width: 20 for carteira 001, 16 for a
# convênio of up to four characters, else 10; the digit: the first eleven characters of the number in
# that width (zeros on the left; carteira 001 its digits and blanks after them) weighted 7, 8, 9, 2 ... 9,
# remainder 0 gives 0, 1 gives X, else 11 - remainder; the nosso-number box: the number in the width and,
# for a convênio of four characters outside carteira 001, "." and the digit; the beneficiary box: agency
# "-" digit " / " account as a number "-" digit; the free field: agency, digit, convênio in 4, number
# and "8" (carteira 001: agency, digit, the number's last 7, due date ddmmyy and eight zeros), refused
# unless 25.
import datetime, os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, preenchido

PESOS = [7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9]

print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    ag, conta, cart, conv = preenchido(v['Agencia'], 3), preenchido(v['Conta'], 7), preenchido(v['Carteira'], 3), v['Convenio']
    w = 20 if cart == '001' else (16 if len(conv) <= 4 else 10)
    nn = v['NossoNumero'].zfill(w)
    forma = str(int(nn)).ljust(w) if cart == '001' else nn
    r = sum(int(c) * p for c, p in zip(forma[:11], PESOS) if c.isdigit()) % 11
    dv = '0' if r == 0 else 'X' if r == 1 else str(11 - r)
    caixa = forma + ('.' + dv if len(conv) == 4 and cart != '001' else '')
    if cart == '001':
        livre = ag + v['AgenciaDigito'] + nn[-7:] + datetime.date.fromisoformat(v['Vencimento']).strftime('%d%m%y') + '00000000'
    else:
        livre = ag + v['AgenciaDigito'] + conv.zfill(4) + nn + '8'
    if len(livre) != 25:
        print('\t'.join([str(n)] + [''] * 8 + ['Título 1: o campo livre do Banco da Amazônia teria %d posições em vez de 25 (agência, convênio e nosso número da carteira %s)'
                                               % (len(livre), cart)]))
        continue
    cb = codigo_barras('003', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, caixa, ag + '-' + v['AgenciaDigito'] + ' / ' + str(int(conta)) + '-' + v['ContaDigito'], cart, livre, cb,
                     linha_digitavel(cb), '']))
