#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, ".."))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, mod10


def digito(doc):
    # modulus 10, weights 2, 1 from the right, a character that is not a digit counting as 0
    return str(mod10(''.join(c if c.isdigit() else '0' for c in doc)))


print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    ag, cart, nn = v['Agencia'].zfill(4), v['Carteira'], v['NossoNumero'].zfill(10)
    if int(nn) == 0:
        print('\t'.join([str(n)] + [''] * 8 + ['Banco ORIGINAL:: Nosso Número não Informado']))
        continue
    dv = digito(ag + cart + nn)
    # agency, carteira, operação, nosso número and digit as held: 25 digits or no barcode
    livre = ag + cart + v['Operacao'] + nn + dv
    if len(livre) != 25 or not livre.isdigit():
        print('\t'.join([str(n)] + [''] * 8 + ['Título 1: o campo livre do código de barras do banco ORIGINAL tem %d caracteres '
                                                'em vez de 25 dígitos: "%s"' % (len(livre), livre)]))
        continue
    cb = codigo_barras('212', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, ag + v['AgenciaDigito'] + '/' + cart + '/' + nn + '-' + dv, ag + v['AgenciaDigito'] + '/' + v['CodigoCedente'],
                     cart, livre, cb, linha_digitavel(cb), '']))
