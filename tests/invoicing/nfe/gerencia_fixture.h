#pragma once
// The desk's test fixture: an NF-e component against the loopback authority, a real database with
// two stores holding the same note numbers, items of a CFOP that takes stock and of one that does
// not, and the desk's journal of station 1 on its own connection.

#include "fiscal/nfe/component/componente_fixture.h"

#include "invoicing/nfe/diario_operacoes.h"
#include "invoicing/nfe/situacao_nota.h"
#include "invoicing/nfe/transmissao_nfe.h"
#include "fiscal/nfe/fixtures/nfe_fixtures.h"
#include "platform/smtp/smtp.h"
#include "shell/funcoes_sql.h"
#include "support/proxy_commit.h"
#include "support/smtp/smtp_standin.h"
#include "support/testdb.h"

#include <QDate>
#include <QSqlQuery>

#include <functional>
#include <map>
#include <memory>

namespace gerenciatest {

// The SMTP stand-in over TLS with the run's test certificates, started, and the store's account on it.
struct CorreioGerencia {
    qvrtest::SmtpStandin srv;
    platform::ContaSmtp conta;
    CorreioGerencia() : srv(opcoes())
    {
        srv.start();
        conta.servidor = QStringLiteral("127.0.0.1");
        conta.porta = srv.port();
        conta.usuario = QStringLiteral("loja@example.com");
        conta.senha = QStringLiteral("segredo");
        conta.arquivoCA = QString::fromStdString(comptest::certs().caCert);
    }
    static qvrtest::SmtpStandinOptions opcoes()
    {
        qvrtest::SmtpStandinOptions o;
        o.certFile = comptest::certs().serverCert;
        o.keyFile = comptest::certs().serverKey;
        return o;
    }
};

using comptest::errosAssinatura;
using comptest::errosEsquema;

class Gerencia : public comptest::Componente {
protected:
    void SetUp() override
    {
        Componente::SetUp();
        configurar(*nfe, moNFe);
        db = qvrtest::openConnection(QStringLiteral("gerencia_nfe"));
        diario = std::make_unique<nfedesk::DiarioOperacoes>(qvrtest::openConnection(QStringLiteral("gerencia_nfe_diario")), 1,
                                                            QStringLiteral("TESTE"));
        for (const char *sql : {"DELETE FROM nfe_operacoes", "DELETE FROM correcao_nfe", "DELETE FROM nota_volumes", "DELETE FROM nota4",
                                "DELETE FROM nota3", "DELETE FROM nota2", "DELETE FROM nota1", "DELETE FROM produtos_estoque",
                                "DELETE FROM produtos WHERE codigo IN (801, 802)",
                                "DELETE FROM cfop WHERE cfop IN (5102, 5949)"})
            funcoes::ExecuteSQL(QString::fromLatin1(sql), db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO cfop (cfop, descricao, baixar_estoque_nfe) VALUES "
                                           "(5102, 'VENDA', true), (5949, 'OUTRA', false)"),
                            db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque) VALUES "
                                           "(801, 'PARAFUSO', 'UN', 10), (802, 'PORCA', 'UN', 10)"),
                            db);
    }

    // A generated note of the store: its signed XML stored, items 2 x 801 (takes stock) and
    // 3 x 802 (does not). Gives the key. The fixture's emitter stands for every store: another
    // store's note of the same number that is sent takes another series.
    QString gerada(int numero, int loja, int codigo, int serieNota = 0)
    {
        nfe->NotasFiscais().Clear();
        NotaFiscal &n = adicionar(*nfe, numero, codigo, QStringLiteral("nfe-simples"));
        if (serieNota)
            n.NFe().Ide.serie = serieNota;
        n.Assinar();
        const QString chave = n.NumID();
        digest[chave] = n.NFe().signature.DigestValue;
        cnpj = n.NFe().Emit.CNPJCPF;
        serie = n.NFe().Ide.serie;
        funcoes::ExecuteSQL(
            QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, nome_cliente, status, cstat, arquivo_gerado) "
                           "VALUES (:pN, :pL, :pE, 'CLIENTE', 'Gerada', 0, :pX)"),
            {{QStringLiteral(":pN"), numero},
             {QStringLiteral(":pL"), loja},
             {QStringLiteral(":pE"), QDate::currentDate()},
             {QStringLiteral(":pX"), QString::fromUtf8(n.XMLAssinado())}},
            db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota2 (numero, loja, codigo_produto, qtd, cfop) VALUES "
                                           "(:pN, :pL, 801, 2, 5102), (:pN, :pL, 802, 3, 5949)"),
                            {{QStringLiteral(":pN"), numero}, {QStringLiteral(":pL"), loja}}, db);
        nfe->NotasFiscais().Clear();
        return chave;
    }

    nfedesk::TransmissaoNFe gerencia(RIDOzNFe &c, int loja = 1, nfedesk::DiarioOperacoes *d = nullptr)
    {
        return nfedesk::TransmissaoNFe(db, d ? *d : *diario, c, nfedesk::LojaNFe{loja},
                                       {QStringLiteral("TESTE"), 1, QStringLiteral("NFe")});
    }
    // `fn` on the desk (store 1) over a connection through `proxy` whose next commit's answer is
    // lost, the server having run it; with `semVolta` the connection is then not made again (the
    // server out of reach) while the journal keeps its own.
    void comCommitPerdido(qvrtest::ProxyCommit &proxy, bool semVolta, const std::function<void(nfedesk::TransmissaoNFe &)> &fn)
    {
        proxy.ComConexao(QStringLiteral("gerencia_nfe_commit_perdido"), [&](QSqlDatabase c) {
            nfedesk::TransmissaoNFe m(c, *diario, *nfe, nfedesk::LojaNFe{1}, {QStringLiteral("TESTE"), 1, QStringLiteral("NFe")});
            proxy.CortarProximoCommit();
            if (semVolta)
                proxy.RecusarLigacoesAoCortar();
            fn(m);
            proxy.RecusarLigacoes(false);
        });
    }
    // The journal of a second station, on its own connection.
    std::unique_ptr<nfedesk::DiarioOperacoes> outroDiario(int estacao)
    {
        return std::make_unique<nfedesk::DiarioOperacoes>(
            qvrtest::openConnection(QStringLiteral("gerencia_nfe_diario_%1").arg(estacao)), estacao, QStringLiteral("OUTRO"));
    }
    // A note of the store issued `dias` ago whose authorisation another station's journal holds open.
    std::unique_ptr<nfedesk::DiarioOperacoes> pendenteAntiga(int numero, int loja, int codigo, int dias)
    {
        gerada(numero, loja, codigo);
        funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET emissao = emissao - CAST(:pD AS integer) WHERE numero = :pN AND loja = :pL"),
                            {{QStringLiteral(":pD"), dias}, {QStringLiteral(":pN"), numero}, {QStringLiteral(":pL"), loja}},
                            db);
        auto d = outroDiario(2);
        nfedesk::OperacaoNFe op;
        op.loja = loja;
        op.numero = numero;
        d->Abrir(op);
        return d;
    }
    int abertas() { return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM nfe_operacoes WHERE aberta = 'S'"), {}, db).toInt(); }
    int operacoes(const QString &tipo, const QString &estado)
    {
        return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM nfe_operacoes WHERE tipo = :pT AND estado = :pE"),
                                 {{QStringLiteral(":pT"), tipo}, {QStringLiteral(":pE"), estado}}, db)
            .toInt();
    }

    QVariant coluna(int numero, int loja, const QString &col)
    {
        return funcoes::ValorSQL(QStringLiteral("SELECT %1 FROM nota1 WHERE numero = :pN AND loja = :pL").arg(col),
                                 {{QStringLiteral(":pN"), numero}, {QStringLiteral(":pL"), loja}}, db);
    }
    QString estoque(int codigo)
    {
        return funcoes::ValorSQL(QStringLiteral("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = :pC"),
                                 {{QStringLiteral(":pC"), codigo}}, db)
            .toString();
    }
    int movimentos()
    {
        return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM produtos_estoque WHERE codigo_produto IN (801, 802)"),
                                 {}, db)
            .toInt();
    }
    // The note authorised once, its row and stock as the recording leaves them.
    void conferirAutorizada(int numero, int loja, const QString &chave)
    {
        EXPECT_EQ(coluna(numero, loja, QStringLiteral("status")).toString(), nfedesk::kStatusAutorizada);
        EXPECT_EQ(coluna(numero, loja, QStringLiteral("cstat")).toInt(), 100);
        EXPECT_EQ(coluna(numero, loja, QStringLiteral("chave_nfe")).toString(), chave);
        EXPECT_FALSE(coluna(numero, loja, QStringLiteral("protocolo_nfe")).toString().isEmpty());
        EXPECT_EQ(coluna(numero, loja, QStringLiteral("estoque_baixado")).toString(), QStringLiteral("S"));
        const QByteArray xml = coluna(numero, loja, QStringLiteral("arquivo_transmitido")).toString().toUtf8();
        EXPECT_EQ(errosEsquema(xml, QStringLiteral("procNFe_v4.00.xsd")), QString());
        EXPECT_EQ(errosAssinatura(xml), QString());
        EXPECT_EQ(estoque(801), QStringLiteral("8.00"));
        EXPECT_EQ(estoque(802), QStringLiteral("10.00"));
        EXPECT_EQ(movimentos(), 1);
        EXPECT_EQ(aut->enviosDaChave(chave), 1);
        EXPECT_TRUE(nfe->Diario().Pendentes().isEmpty());
    }

    QSqlDatabase db;
    std::unique_ptr<nfedesk::DiarioOperacoes> diario;
    std::map<QString, QString> digest;
    QString cnpj;
    int serie = 1;
};

} // namespace gerenciatest
