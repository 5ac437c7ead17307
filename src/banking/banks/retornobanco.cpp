/*
 * Each inner line of a CNAB 400 return passes here through three steps: its occurrence, the
 * declared fields, then `depois`, which may override what the fields set. The amounts of a segment
 * U are cut apart from that walk, from fixed columns.
 */
#include "banking/banks/retornobanco.h"

#include "banking/core/boleto.h"

int DefinirOcorrenciaRetorno(const RIDOzBancoClass &banco, LeituraRetorno &leitura, RIDOzTitulo &t, QStringView codigo)
{
    const int ocorrencia = LeituraRetorno::Inteiro(codigo);
    t.OcorrenciaOriginal.Tipo = banco.CodOcorrenciaToTipo(ocorrencia);
    // The table is asked directly for `conhecida`; a bank without a table leaves it false, so each
    // of its codes is noted.
    bool conhecida = false;
    if (const auto &tabela = banco.Declaracao().tabela) tabela->CodOcorrenciaToTipo(leitura.Layout, ocorrencia, &conhecida);
    if (!conhecida)
        leitura.Avisar(leitura.LinhaAtual, leitura.AvisoOcorrencia(banco, codigo.toString(), t.OcorrenciaOriginal.Tipo));
    return ocorrencia;
}

void LerDetalhes400(const RIDOzBancoClass &banco, LeituraRetorno &leitura, const QList<CampoRetorno> &campos,
                    const FuncaoLeve<void(RIDOzTitulo &, const QString &linha, int ocorrencia)> &depois)
{
    const LinhasRetorno &linhas = leitura.Linhas();
    // Index 0 is the header and the last line the trailer, so a file of two lines gives no title.
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        leitura.LinhaAtual = i + 1;
        if (linha.isEmpty()) continue;
        if (!linha.startsWith(u'1')) {
            leitura.Avisar(i + 1, QStringLiteral("registro tipo \"%1\" desconhecido, ignorado").arg(linha.left(1)));
            continue;
        }
        RIDOzTitulo &t = *leitura.NovoTitulo();
        const int ocorrencia = DefinirOcorrenciaRetorno(banco, leitura, t, QStringView(linha).mid(108, 2));
        LerCampos(campos, linha, t, leitura);
        if (depois) depois(t, linha, ocorrencia);
    }
}

void LerValoresSegmentoU(RIDOzTitulo &t, const QString &linha)
{
    // `mid` counts from 0: mid(17, 15) is positions 18 to 32, and the eight fields run without a
    // gap to 137.
    const QStringView l(linha);
    t.ValorMoraJuros = LeituraRetorno::Centavos(l.mid(17, 15));
    t.ValorDesconto = LeituraRetorno::Centavos(l.mid(32, 15));
    t.ValorAbatimento = LeituraRetorno::Centavos(l.mid(47, 15));
    t.ValorIOF = LeituraRetorno::Centavos(l.mid(62, 15));
    t.ValorPago = LeituraRetorno::Centavos(l.mid(77, 15));
    t.ValorRecebido = LeituraRetorno::Centavos(l.mid(92, 15));
    t.ValorOutrasDespesas = LeituraRetorno::Centavos(l.mid(107, 15));
    t.ValorOutrosCreditos = LeituraRetorno::Centavos(l.mid(122, 15));
}
