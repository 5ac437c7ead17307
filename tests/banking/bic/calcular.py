#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from Bic's written rules, apart from the program:
# python3 calcular.py > boletos-esperado.tsv (the eleven positions: the modality's characters 2 and 3,
# the beneficiary code, the nosso número of 6; the digit: modulus 11, weights 2 to 7 over the carteira
# and the eleven, remainder 1 "P", 0 "0", else 11 - remainder; the free field: agency 4, carteira, the
# eleven, the account's last 7, "0"; the boxes: carteira "/" the eleven "-" digit, and agency "-" its
# digit "/" account "-" its digit; the barcode under Bradesco's 237).
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, preenchido, resto11


def digito(cart, onze):
    r = resto11(cart + onze, 7)
    return '0' if r == 0 else 'P' if r == 1 else str(11 - r)


if __name__ == '__main__':
    print(CABECALHO)
    for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
        ag, conta, cart = preenchido(v['Agencia'], 4), preenchido(v['Conta'], 7), preenchido(v['Carteira'], 2)
        nn = v['NossoNumero'].zfill(6)
        onze = v['Modalidade'][1:3] + v['CodigoCedente'] + nn
        dv = digito(cart, onze)
        livre = ag.zfill(4) + cart + onze + conta[-7:].zfill(7) + '0'
        cb = codigo_barras('237', v['Vencimento'], v['ValorDocumento'], livre)
        print('\t'.join([str(n), nn, dv, cart + '/' + onze + '-' + dv,
                         ag + '-' + v['AgenciaDigito'] + '/' + conta + '-' + v['ContaDigito'], cart, livre, cb, linha_digitavel(cb), '']))
