#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, ".."))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, preenchido, resto11


print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    ag, cart, conta = preenchido(v['Agencia'], 4), preenchido(v['Carteira'], 3), preenchido(v['Conta'], 9)
    nn = v['NossoNumero'].zfill(11)
    if int(nn) == 0:
        print('\t'.join([str(n)] + [''] * 8 + ['Banco INTER Nosso Número não Informado']))
        continue
    # the bank issues the number with its 11 digits, the check digit last: a shorter one is refused
    if len(v['NossoNumero']) < 11:
        d = v['NossoNumero']
        print('\t'.join([str(n)] + [''] * 8 + ['Nosso número "%s" com %d dígitos: o Banco INTER emite o nosso número com 11 dígitos, '
                                                'o último o dígito verificador; informe-o completo' % (d, len(d))]))
        continue
    # the base digit (modulo 11, weights 2 to 9, remainders 0 and 1 give 0) over carteira and number
    r = resto11(cart + nn)
    dv = '0' if r <= 1 else str(11 - r)
    livre = ag + cart + v['CodigoCedente'].zfill(7) + nn
    cb = codigo_barras('077', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, ag + v['AgenciaDigito'] + '/' + cart + '/' + nn[:10] + '-' + nn[10],
                     ag + v['AgenciaDigito'] + '/' + conta, cart, livre, cb, linha_digitavel(cb), '']))
