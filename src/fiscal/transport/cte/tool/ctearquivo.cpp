#include "fiscal/transport/cte/tool/ctearquivo.h"

#include "fiscal/framework/codificacaoxml.h"
#include "fiscal/framework/ssl/dfearquivo.h"
#include "fiscal/framework/xmlseguro.h"
#include "fiscal/transport/cte/xml/pctecter.h"
#include "fiscal/transport/cte/xml/pctectew.h"
#include "platform/exception.h"
#include "platform/settings.h"
#include "platform/virautil.h"

#include <QDir>

namespace ctearquivo {

using namespace cte;

qint64 TamanhoMaximoArquivo()
{
    constexpr qint64 kPadrao = kCTeMaxTamanho;
    bool ok = false;
    const qint64 v =
        platform::Settings::value(QStringLiteral("CTe"), QStringLiteral("TamanhoMaximoArquivo"), kPadrao).toLongLong(&ok);
    return ok && v > 0 ? v : kPadrao;
}

namespace {

QByteArray raizDoDocumento(const TCTe &c)
{
    return c.ide.modelo == 64 ? QByteArrayLiteral("GTVe") : c.ide.modelo == 67 ? QByteArrayLiteral("CTeOS")
                                                                                : QByteArrayLiteral("CTe");
}

} // namespace

Carregado Carregar(const QString &caminho, TCTe &cte, qint64 tamanhoMaximo)
{
    return dfearquivo::CarregarDocumento<TCTeR>(caminho, tamanhoMaximo, QStringLiteral("CTe/TamanhoMaximoArquivo"), cte,
                                                &TCTe::procCTe, raizDoDocumento, QStringLiteral("infCte"));
}

QString FalhaAutenticidade(const Carregado &c)
{
    return dfearquivo::FalhaAutenticidade(c.falhaAssinatura, c.digValConfere);
}

namespace {

QString participante(const QString &doc, const QString &nome)
{
    if (doc.isEmpty() && nome.isEmpty())
        return QStringLiteral("(não informado)");
    return doc.isEmpty() ? nome : doc + QStringLiteral(" - ") + nome;
}

QString nomeModelo(int modelo)
{
    switch (modelo) {
    case 57: return QStringLiteral("57 (CT-e)");
    case 67: return QStringLiteral("67 (CT-e OS)");
    case 64: return QStringLiteral("64 (GTV-e)");
    default: return QString::number(modelo);
    }
}

} // namespace

QString Resumo(const TCTe &cte, const Carregado &c)
{
    QStringList l;
    l << QStringLiteral("Arquivo: XML") + (c.envelopado ? QStringLiteral(" (com protocolo de autorização)") : QString());
    l << QStringLiteral("Modelo: ") + nomeModelo(cte.ide.modelo);
    l << QStringLiteral("Layout: ") + QString::number(cte.infCTe.versao, 'f', 2);
    l << QStringLiteral("Chave: ") + VIRaUtil::OnlyNumber(cte.infCTe.Id);
    l << QStringLiteral("Número: %1  Série: %2").arg(cte.ide.nCT).arg(cte.ide.serie);
    l << QStringLiteral("Emissão: ") + cte.ide.dhEmi.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    l << QStringLiteral("Tipo: ") + tpCTToStrText(cte.ide.tpCTe);
    l << QStringLiteral("Modal: ") + TpModalToStrText(cte.ide.modal);
    l << QStringLiteral("Emitente: ") + participante(cte.Emit.CNPJ, cte.Emit.xNome);
    if (cte.ide.modelo == 57) {
        l << QStringLiteral("Remetente: ") + participante(cte.rem.CNPJCPF, cte.rem.xNome);
        l << QStringLiteral("Destinatário: ") + participante(cte.dest.CNPJCPF, cte.dest.xNome);
    }
    if (cte.ide.modelo != 64)
        l << QStringLiteral("Valor da prestação (vTPrest): ") + cte.vPrest.vTPrest.toString(2);
    l << dfearquivo::LinhasDoEstado(c, cte.procCTe, cte.signature);
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

Reescrito Reescrever(TCTe &cte, const Carregado &c, const QString &pasta)
{
    TCTeW w(&cte);
    const QString idLido = cte.infCTe.Id;
    const auto chaves = [&] {
        QStringList r;
        const QString chave = VIRaUtil::OnlyNumber(cte.infCTe.Id);
        if (!idLido.isEmpty() && idLido != cte.infCTe.Id)
            r << QStringLiteral("A chave de acesso calculada da identificação (%1) difere da chave do documento lido "
                                "(%2): confira tpEmis, cCT e cDV de ide")
                     .arg(chave, VIRaUtil::OnlyNumber(idLido));
        if (!cte.procCTe.chCTe.isEmpty() && cte.procCTe.chCTe.trimmed() != chave)
            r << QStringLiteral("A chave do protocolo de autorização (%1) difere da chave do documento (%2)")
                     .arg(cte.procCTe.chCTe.trimmed(), chave);
        return r;
    };
    const auto retirar = [&] {
        cte.signature.Clear();
        cte.procCTe.nProt.clear();
        cte.procCTe.XML_prot.clear();
        cte.procCTe.digVal.clear();
        cte.procCTe.cStat = 0;
    };
    const auto feito = dfearquivo::ReescreverDocumento(w, c.bytes, c.alertas, !cte.signature.SignatureValue.isEmpty(),
                                                       !cte.procCTe.nProt.isEmpty(), "infCte",
                                                       QStringLiteral("documento"), chaves, retirar, pasta);
    return Reescrito{feito.first, feito.second};
}

QByteArray BlocoModal(const QString &xml)
{
    return dfearquivo::BlocoModal(xml, QStringLiteral("http://www.portalfiscal.inf.br/cte"));
}

} // namespace ctearquivo
