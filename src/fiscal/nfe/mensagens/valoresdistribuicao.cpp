/*
 * Builds the distribution request from the stored query values and reads the answer back into the
 * same object. GerarPedido passes the values to a TDistDFeInt; LerRetorno takes the status and
 * NSUs from the answer's text and unpacks its docZips, offering each good one to the caller's
 * function.
 */
#include "fiscal/nfe/mensagens/valoresdistribuicao.h"

#include "fiscal/framework/envelopedfe.h"
#include "fiscal/nfe/mensagens/distdfe.h"
#include "platform/virautil.h"

#include <exception>

// The query values stay. LerRetorno appends to `Documentos` without emptying it, so call this
// between two answers.
void TValoresDistribuicao::LimparRetorno()
{
    cStat = 0;
    xMotivo.clear();
    ultNSURetorno.clear();
    maxNSU.clear();
    Documentos.clear();
}

bool TValoresDistribuicao::GerarPedido(const TPedidoDistribuicao &APedido, const QString &AVersao,
                                       const QString &ANameSpace, TpcnTipoAmbiente ATpAmb, int ACUFAutor,
                                       const QString &AChave,
                                       const std::function<void(TGeradorOpcoes &)> &AAjustarOpcoes, QString &AXML,
                                       QStringList &AAlertas) const
{
    TDistDFeInt pedido(AVersao, APedido.ComUFAutor, QString::fromLatin1(APedido.TagChave),
                       QString::fromLatin1(APedido.TagConsChave), QString::fromLatin1(APedido.TagGrupoMsg),
                       QStringLiteral("xmlns=\"") + ANameSpace + QLatin1Char('"'));
    // Called without a test, so it must hold a function; it runs before GerarXML so that the
    // options apply to the writing.
    AAjustarOpcoes(pedido.Gerador().Opcoes());
    pedido.tpAmb = ATpAmb;
    pedido.cUFAutor = ACUFAutor;
    pedido.CNPJCPF = VIRaUtil::OnlyNumber(CNPJCPF);
    pedido.ultNSU = APedido.NSUDigitos ? VIRaUtil::OnlyNumber(ultNSU) : ultNSU;
    pedido.NSU = APedido.NSUDigitos ? VIRaUtil::OnlyNumber(NSU) : NSU;
    pedido.Chave = VIRaUtil::OnlyNumber(AChave);
    // On failure `AXML` is left untouched, and on success `AAlertas` is.
    if (!pedido.GerarXML()) {
        AAlertas = pedido.Gerador().ListaDeAlertas();
        return false;
    }
    AXML = pedido.Gerador().ArquivoFormatoXML();
    return true;
}

bool TValoresDistribuicao::LerRetorno(const QString &ARetWS, const std::function<void(Documento &)> &AGuardar)
{
    const QByteArray r = ARetWS.toUtf8();
    cStat = ConteudoDaTag(r, "cStat").toInt();
    xMotivo = ConteudoDaTag(r, "xMotivo");
    // Stored apart from `ultNSU`, so the value the request was made with is not overwritten.
    ultNSURetorno = ConteudoDaTag(r, "ultNSU");
    maxNSU = ConteudoDaTag(r, "maxNSU");
    for (const TRetDistDFeInt::DocZipLido &z : TRetDistDFeInt::LerDocZips(ARetWS)) {
        Documento d{z.NSU, z.schema, z.XML, z.Erro, QString()};
        if (AGuardar) {
            if (d.Erro.isEmpty()) {
                try {
                    // The function gets the entry by reference and can fill in `Arquivo`; an
                    // exception becomes this entry's error and the loop goes on.
                    AGuardar(d);
                } catch (const std::exception &e) {
                    d.Erro = QStringLiteral("Documento do NSU %1: %2").arg(d.NSU, QString::fromUtf8(e.what()));
                }
            } else
                d.Erro = QStringLiteral("Documento do NSU %1: %2").arg(d.NSU, d.Erro);
        }
        // Failed entries are kept too, in the order of the answer.
        Documentos.append(d);
    }
    // Errors of single documents do not count: status 138 with one damaged item still gives true.
    // A missing cStat reads as 0 and gives false.
    return cStat == 137 || cStat == 138;
}
