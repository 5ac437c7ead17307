#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the written rules of Banco do Brasil
# through SICOOB, apart from the program: python3 calcular.py > boletos-esperado.tsv. The full nosso
# número: the convênio in 10 digits and the number in 7; its digit: modulus 11, weights 9 down to 2
# from the right, the remainder itself and 0 for 10; the nosso-número box: the full number; the
# beneficiary box: agency "-" digit "/" account in 8 "-" digit; the free field: six zeros, the
# convênio (10 digits, else refused), the number and the carteira followed by zeros to 2; bank 001.
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, preenchido


def digito(doc):
    soma, peso = 0, 9
    for ch in reversed(doc):
        soma += int(ch) * peso
        peso = 9 if peso == 2 else peso - 1
    r = soma % 11
    return '0' if r == 10 else str(r)


print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    ag, conta, cart = preenchido(v['Agencia'], 4), preenchido(v['Conta'], 8), preenchido(v['Carteira'], 2)
    nn = v['NossoNumero'].zfill(7)
    cheio = v['Convenio'].zfill(10) + nn
    dv = digito(cheio)
    if len(v['Convenio']) != 10:
        print('\t'.join([str(n)] + [''] * 8 + ['Título 1: o convênio "%s" do Banco do Brasil pelo SICOOB deve ter 10 dígitos' % v['Convenio']]))
        continue
    livre = '000000' + v['Convenio'] + nn + (cart + '00')[:2]
    cb = codigo_barras('001', v['Vencimento'], v['ValorDocumento'], livre)
    caixa_ced = ag + '-' + v['AgenciaDigito'] + '/' + str(int(conta)).zfill(8) + '-' + v['ContaDigito']
    print('\t'.join([str(n), nn, dv, cheio, caixa_ced, cart, livre, cb, linha_digitavel(cb), '']))
