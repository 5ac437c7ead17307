#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, ".."))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, resto11


print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    if len(v['NossoNumero']) > 10:
        print('\t'.join([str(n)] + [''] * 8 + ['Tamanho Máximo do Nosso Número é: 10']))
        continue
    nn = v['NossoNumero'].zfill(10)
    # modulus 11, weights 2 to 9 from the right: remainder 0 gives 1, remainder 1 gives 0
    r = resto11(nn)
    dv = '1' if r == 0 else '0' if r == 1 else str(11 - r)
    # the barcode and the box carry the nosso número in nine digits: a value of ten is refused
    if len(str(int(nn))) > 9:
        print('\t'.join([str(n)] + [''] * 8 + ['Título 1: o nosso número %s não cabe nas 9 posições do código de barras do banco Banco Votorantim' % nn]))
        continue
    nove = str(int(nn)).zfill(9)
    livre = v['Convenio'].zfill(10) + '500' + '0' + nove + '00'
    caixa = v['Agencia'][-5:].zfill(5) + ' / ' + v['Conta'].zfill(8) + v['ContaDigito']
    if len(livre) != 25:
        print('\t'.join([str(n)] + [''] * 8 + ['Título 1: o campo livre do código de barras do banco Banco Votorantim tem %d caracteres em vez de 25 dígitos: "%s"' % (len(livre), livre)]))
        continue
    cb = codigo_barras('655', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, nove, caixa, v['Carteira'], livre, cb, linha_digitavel(cb), '']))
