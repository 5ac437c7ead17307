// The NFC-e brought up to date from the loopback authority: a row generated but never stored as sent
// takes the authorised XML and protocol, and the number's row is closed so the resend pass leaves it.
#include "fiscal/nfe/component/componente_fixture.h"
#include "invoicing/envioxml/atualizacao_nfce.h"
#include "invoicing/envioxml/envio_xml.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace comptest;

namespace {

QSqlDatabase dbConsulta()
{
    static QSqlDatabase c = qvrtest::openConnection(QStringLiteral("envioxml_consulta"));
    return c;
}

QVariant valorConsulta(const QString& sql)
{
    return funcoes::ValorSQL(sql, {}, dbConsulta());
}

class ConsultaNFCeEnvio : public Componente {
protected:
    QString autorizar(int numero, QByteArray* assinado)
    {
        nfe->NotasFiscais().Clear();
        NotaFiscal& n = adicionar(*nfe, numero);
        EXPECT_TRUE(nfe->Enviar(1, false, true, false));
        protocolo = n.NFe().procNFe.nProt;
        *assinado = n.XMLAssinado();
        const QString chave = n.NumID();
        nfe->FecharPendente(chave);
        return chave;
    }
    // Authorised and then cancelled at the authority, nothing of it stored under the sale's number.
    QString cancelada(int numeroCfe, int venda, QByteArray* assinado)
    {
        const QString chave = autorizar(numeroCfe, assinado);
        EXPECT_TRUE(nfe->Cancelamento(QStringLiteral("Venda desfeita a pedido do cliente"), 5));
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM vendas1 WHERE numero = %1").arg(venda), dbConsulta());
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM nfce_documentos WHERE chave = :c"), {{QStringLiteral(":c"), chave}},
                            dbConsulta());
        return chave;
    }
    QSqlRecord linha(int numeroCfe)
    {
        QSqlQuery q(dbConsulta());
        envioxml::FiltroEnvio f;  // no dates: the open period
        envioxml::ListaNFCe(q, f);
        while (q.next())
            if (q.value(QStringLiteral("numero_cfe")).toInt() == numeroCfe) return q.record();
        return {};
    }
    QString protocolo;
};

}  // namespace

TEST_F(ConsultaNFCeEnvio, AGeneratedRowTakesTheAuthorisedXmlAndProtocol)
{
    QByteArray assinado;
    const QString chave = autorizar(3001, &assinado);
    ASSERT_FALSE(protocolo.isEmpty());
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM vendas1 WHERE numero = 701"), dbConsulta());
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM nfce_documentos WHERE chave = :c"), {{QStringLiteral(":c"), chave}}, dbConsulta());
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, xml_gerado) VALUES "
                                       "(701, 'N', 3001, CURRENT_DATE, 1, 'S', :x)"),
                        {{QStringLiteral(":x"), QString::fromUtf8(assinado)}}, dbConsulta());
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nfce_documentos (cnpj, modelo, serie, numero, chave, numero_venda, situacao) "
                                       "VALUES (substr(:c, 7, 14), 65, 1, 3001, :c2, 701, 'SEM_RESPOSTA')"),
                        {{QStringLiteral(":c"), chave}, {QStringLiteral(":c2"), chave}}, dbConsulta());
    const QSqlRecord gerada = linha(3001);
    ASSERT_EQ(gerada.value(QStringLiteral("status")).toString(), QStringLiteral("GERADA"));
    const fiscalconfig::ConfiguradorNFCe conf = [this](RIDOzNFe& c) { this->configurar(c); };
    EXPECT_EQ(envioxml::ConsultarLinhaNFCe(dbConsulta(), gerada, conf), QString());
    const QString xml = valorConsulta(QStringLiteral("SELECT xml_transmitido FROM vendas1 WHERE numero = 701")).toString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<nfeProc"))) << xml.left(200).toStdString();
    EXPECT_TRUE(xml.contains(protocolo));
    EXPECT_EQ(valorConsulta(QStringLiteral("SELECT protocolo_nfce FROM vendas1 WHERE numero = 701")).toString(), protocolo);
    EXPECT_EQ(valorConsulta(QStringLiteral("SELECT situacao FROM nfce_documentos WHERE numero = 3001 AND modelo = 65")).toString(),
              QStringLiteral("FECHADO"));
    EXPECT_EQ(linha(3001).value(QStringLiteral("status")).toString(), QStringLiteral("TRANSMITIDA"));

    // the monthly refresh: a stored copy without the protocol is replaced, an equal one is left
    funcoes::ExecuteSQL(QStringLiteral("UPDATE vendas1 SET xml_transmitido = xml_gerado WHERE numero = 701"), dbConsulta());
    QString nota;
    const auto novo = envioxml::AtualizaXMLNFCe(dbConsulta(), linha(3001), &nota, conf);
    ASSERT_TRUE(novo.has_value()) << nota.toStdString();
    EXPECT_TRUE(novo->xml.contains(QStringLiteral("<nfeProc")));
    EXPECT_EQ(novo->status, QString());
    EXPECT_EQ(valorConsulta(QStringLiteral("SELECT xml_transmitido FROM vendas1 WHERE numero = 701")).toString(), novo->xml);
    EXPECT_FALSE(envioxml::AtualizaXMLNFCe(dbConsulta(), linha(3001), &nota, conf).has_value());
    // an authority that cannot be reached: the stored copy goes, noted
    aut->stop();
    nota.clear();
    EXPECT_FALSE(envioxml::AtualizaXMLNFCe(dbConsulta(), linha(3001), &nota, conf).has_value());
    EXPECT_TRUE(nota.startsWith(QStringLiteral("NFC-e 3001: consulta não realizada"))) << nota.toStdString();
}

// A note the authority holds cancelled: the monthly refresh of a CANCELADA row whose stored event is
// not the authority's archives and stores the authority's event, the number's row cancelled; the
// row consult does the same; an event already stored is left.
TEST_F(ConsultaNFCeEnvio, ACancelledRowTakesTheAuthoritysEvent)
{
    QByteArray assinado;
    const QString chave = cancelada(3002, 702, &assinado);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, xml_gerado, "
                                       "xml_transmitido, xml_cancelado) VALUES (702, 'N', 3002, CURRENT_DATE, 1, 'N', :x, :x2, "
                                       "'<procEventoNFe>antigo</procEventoNFe>')"),
                        {{QStringLiteral(":x"), QString::fromUtf8(assinado)}, {QStringLiteral(":x2"), QString::fromUtf8(assinado)}},
                        dbConsulta());
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nfce_documentos (cnpj, modelo, serie, numero, chave, numero_venda, situacao) "
                                       "VALUES (substr(:c, 7, 14), 65, 1, 3002, :c2, 702, 'FECHADO')"),
                        {{QStringLiteral(":c"), chave}, {QStringLiteral(":c2"), chave}}, dbConsulta());
    ASSERT_EQ(linha(3002).value(QStringLiteral("status")).toString(), QStringLiteral("CANCELADA"));
    const fiscalconfig::ConfiguradorNFCe conf = [this](RIDOzNFe& c) { this->configurar(c); };
    const auto situacao = [] {
        return valorConsulta(QStringLiteral("SELECT situacao FROM nfce_documentos WHERE numero = 3002 AND modelo = 65")).toString();
    };
    QString nota;
    const auto novo = envioxml::AtualizaXMLNFCe(dbConsulta(), linha(3002), &nota, conf);
    ASSERT_TRUE(novo.has_value()) << nota.toStdString();
    EXPECT_TRUE(novo->xml.contains(QStringLiteral("110111"))) << novo->xml.left(200).toStdString();
    EXPECT_EQ(valorConsulta(QStringLiteral("SELECT xml_cancelado FROM vendas1 WHERE numero = 702")).toString(), novo->xml);
    EXPECT_EQ(situacao(), QStringLiteral("CANCELADO"));
    EXPECT_FALSE(envioxml::AtualizaXMLNFCe(dbConsulta(), linha(3002), &nota, conf).has_value());

    // the row consult of the form
    funcoes::ExecuteSQL(QStringLiteral("UPDATE vendas1 SET xml_cancelado = '<procEventoNFe>antigo</procEventoNFe>' WHERE numero = 702"),
                        dbConsulta());
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nfce_documentos SET situacao = 'FECHADO' WHERE numero = 3002 AND modelo = 65"),
                        dbConsulta());
    EXPECT_EQ(envioxml::ConsultarLinhaNFCe(dbConsulta(), linha(3002), conf), QString());
    EXPECT_EQ(valorConsulta(QStringLiteral("SELECT xml_cancelado FROM vendas1 WHERE numero = 702")).toString(), novo->xml);
    EXPECT_EQ(situacao(), QStringLiteral("CANCELADO"));
}

// A note stored here as transmitted (its cancellation's answer lost at the register, or cancelled
// outside the program) that the authority holds cancelled: the monthly refresh stores the event, cancels
// the number's row and gives the row back as cancelled, so it is archived with its event and never as
// a valid note; the row consult of the form does the same.
TEST_F(ConsultaNFCeEnvio, ATransmittedRowTheAuthorityHoldsCancelledTakesItsEvent)
{
    QByteArray assinado;
    const QString chave = cancelada(3003, 703, &assinado);
    const auto transmitida = [&] {
        funcoes::ExecuteSQL(QStringLiteral("UPDATE vendas1 SET xml_cancelado = NULL WHERE numero = 703"), dbConsulta());
        funcoes::ExecuteSQL(QStringLiteral("UPDATE nfce_documentos SET situacao = 'FECHADO' WHERE numero = 3003 AND modelo = 65"),
                            dbConsulta());
        return linha(3003);
    };
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, xml_gerado, "
                                       "xml_transmitido) VALUES (703, 'N', 3003, CURRENT_DATE, 1, 'S', :x, :x2)"),
                        {{QStringLiteral(":x"), QString::fromUtf8(assinado)}, {QStringLiteral(":x2"), QString::fromUtf8(assinado)}},
                        dbConsulta());
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nfce_documentos (cnpj, modelo, serie, numero, chave, numero_venda, situacao) "
                                       "VALUES (substr(:c, 7, 14), 65, 1, 3003, :c2, 703, 'FECHADO')"),
                        {{QStringLiteral(":c"), chave}, {QStringLiteral(":c2"), chave}}, dbConsulta());
    const fiscalconfig::ConfiguradorNFCe conf = [this](RIDOzNFe& c) { this->configurar(c); };
    const auto cancelado = [] {
        return valorConsulta(QStringLiteral("SELECT xml_cancelado FROM vendas1 WHERE numero = 703")).toString();
    };
    const auto situacao = [] {
        return valorConsulta(QStringLiteral("SELECT situacao FROM nfce_documentos WHERE numero = 3003 AND modelo = 65")).toString();
    };
    QSqlRecord l = transmitida();
    ASSERT_EQ(l.value(QStringLiteral("status")).toString(), QStringLiteral("TRANSMITIDA"));
    QString nota;
    const auto novo = envioxml::AtualizaXMLNFCe(dbConsulta(), l, &nota, conf);
    ASSERT_TRUE(novo.has_value()) << nota.toStdString();
    EXPECT_EQ(novo->status, QStringLiteral("CANCELADA"));
    EXPECT_TRUE(novo->xml.contains(QStringLiteral("110111"))) << novo->xml.left(200).toStdString();
    EXPECT_FALSE(novo->xml.contains(QStringLiteral("<nfeProc")));
    EXPECT_EQ(cancelado(), novo->xml);
    EXPECT_EQ(situacao(), QStringLiteral("CANCELADO"));
    EXPECT_EQ(linha(3003).value(QStringLiteral("status")).toString(), QStringLiteral("CANCELADA"));
    // listed again, it is a cancelled row whose event is stored: nothing more
    EXPECT_FALSE(envioxml::AtualizaXMLNFCe(dbConsulta(), linha(3003), &nota, conf).has_value());

    // the row consult of the form
    l = transmitida();
    ASSERT_EQ(l.value(QStringLiteral("status")).toString(), QStringLiteral("TRANSMITIDA"));
    EXPECT_EQ(envioxml::ConsultarLinhaNFCe(dbConsulta(), l, conf), QString());
    EXPECT_EQ(cancelado(), novo->xml);
    EXPECT_EQ(situacao(), QStringLiteral("CANCELADO"));
}
