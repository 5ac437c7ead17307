// The numbering tools: the highest number shown, a value at or below it refused, the next document
// the value + 1, the right checked when confirming and the change logged.

#include "apoio_transporte.h"

#include "invoicing/transport/numeracao_transporte.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using namespace transportdesk;

namespace {

// Both document kinds go through one sequence, each from its own descriptor, so a rule kept for
// one and broken for the other fails under the trace of its table name.
TEST(NumeracaoTransporte, RecusasEProximoNumero)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("numeracao"));
    transporttest::PrepararBase(db);
    for (const Descritor* d : {&DescritorCTe(), &DescritorMDFe()}) {
        SCOPED_TRACE(d->tabela);
        const QString t = d->Tabela();
        // A single document numbered 40 fixes the limit that the refusals below are measured
        // against.
        if (d->documento == Documento::CTe) transporttest::InserirCTe(db, 40);
        else transporttest::InserirMDFe(db, 40);
        EXPECT_EQ(MaiorNumeroTransporte(db, *d), 40);
        QStringList log;
        const auto registrar = [&](const QString& s) { log << s; };
        const auto permitido = [](QString&) { return true; };
        // 39 is below the limit and 40 is equal to it, so a comparison that let the equal value
        // pass would fail here. The refusal quotes the current highest number.
        for (int v : {39, 40}) {
            const NumeracaoTransporte r = AlterarNumeracaoTransporte(db, *d, v, permitido, registrar);
            EXPECT_FALSE(r.alterada);
            EXPECT_TRUE(r.mensagem.contains(QStringLiteral("(40)"))) << r.mensagem.toStdString();
        }
        // 500 is above 40, so only the permission callback can refuse it, and the text it writes
        // comes back as the message.
        const NumeracaoTransporte negado = AlterarNumeracaoTransporte(
            db, *d, 500,
            [](QString& m) {
                m = QStringLiteral("Sem permissão");
                return false;
            },
            registrar);
        EXPECT_FALSE(negado.alterada);
        EXPECT_EQ(negado.mensagem, QStringLiteral("Sem permissão"));
        const NumeracaoTransporte r = AlterarNumeracaoTransporte(db, *d, 500, permitido, registrar);
        EXPECT_TRUE(r.alterada);
        EXPECT_TRUE(r.mensagem.endsWith(QStringLiteral("alterado para 500")));
        // The log is created anew for each descriptor, so one entry means that the three refused
        // attempts wrote nothing.
        EXPECT_EQ(log.size(), 1);
        // the next document inserted takes 501, on any connection
        QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("numeracao_2"));
        // The insert leaves numero out, so the database assigns it and RETURNING hands it back.
        const int novo = funcoes::ValorSQL(QStringLiteral("INSERT INTO %1 (emissao) VALUES (CURRENT_DATE) RETURNING numero").arg(t), {},
                                           outra)
                             .toInt();
        EXPECT_EQ(novo, 501);
        EXPECT_EQ(MaiorNumeroTransporte(db, *d), 501);
    }
}

}  // namespace
