#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv (the eleven positions: the document date's
# two-digit year, the covenant zero-filled to 3 or cut to its first 3, the nosso número of 6; the
# digit: modulus 11, weights 2 to 7 over "9" and the eleven, remainder 1 "P", 0 "0", else 11 -
# remainder; the free field: agency 4, carteira zero-filled to 2, the eleven, the account's last 7,
# "0"; the boxes: the eleven followed by the digit, and agency "-" its digit "/" account "-" its
# digit; the barcode under Bradesco's 237).
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, preenchido, resto11


def digito(onze):
    r = resto11('9' + onze, 7)
    return '0' if r == 0 else 'P' if r == 1 else str(11 - r)


if __name__ == '__main__':
    print(CABECALHO)
    for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
        ag, conta, cart = preenchido(v['Agencia'], 4), preenchido(v['Conta'], 7), preenchido(v['Carteira'], 2)
        nn = v['NossoNumero'].zfill(6)
        onze = v['DataDocumento'][2:4] + v['Convenio'].zfill(3)[:3] + nn
        dv = digito(onze)
        livre = ag.zfill(4) + cart.zfill(2) + onze + conta[-7:].zfill(7) + '0'
        cb = codigo_barras('237', v['Vencimento'], v['ValorDocumento'], livre)
        print('\t'.join([str(n), nn, dv, onze + dv,
                         ag + '-' + v['AgenciaDigito'] + '/' + conta + '-' + v['ContaDigito'], cart, livre, cb, linha_digitavel(cb), '']))
