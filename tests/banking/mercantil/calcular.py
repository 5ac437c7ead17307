#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from Banco Mercantil's written rules, apart from
# the program: python3 calcular.py > boletos-esperado.tsv. The nosso número: agency 4, modality (the
# beneficiary's when of two characters, else "22"), carteira 2, number 6 and a modulus-11 digit
# (weights 2 to 9 over agency, modality, carteira and number; remainders 0 and 1 give 0). The free
# field: that nosso número, the beneficiary code of 9 digits and "2" (no discount). A code not of nine
# digits is refused, naming the beneficiary.
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, preenchido, resto11

print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    ag = preenchido(v['Agencia'], 4)
    mod = v['Modalidade'].strip()
    mod = mod if len(mod) == 2 else '22'
    cart = preenchido(v['Carteira'], 2)
    nn = v['NossoNumero'].zfill(6)
    codigo = v['CodigoCedente']
    if len(codigo) != 9:
        msg = 'Banco Mercantil: o código do beneficiário "%s" deve ter 9 dígitos (informado "%s")' % (v['Nome'], codigo)
        print('\t'.join([str(n)] + [''] * 8 + [msg]))
        continue
    r = resto11(ag + mod + cart + nn, 9)
    dv = '0' if r <= 1 else str(11 - r)
    comp = ag + mod + cart + nn + dv
    livre = comp + codigo + '2'
    cb = codigo_barras('389', v['Vencimento'], v['ValorDocumento'], livre)
    ced = ag + '-' + v['AgenciaDigito'] + '/' + codigo
    print('\t'.join([str(n), nn, dv, comp[4:], ced, cart, livre, cb, linha_digitavel(cb), '']))
