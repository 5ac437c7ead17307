// The CEST table's import: every line checked before anything is written, the pairs of CEST and NCM
// merged into tab_cest in one transaction.
#include "schema/tabela_cest.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

using esquema::LerTabelaCest;

TEST(TabelaCest, LinhasLidasOuArquivoRecusadoComONumeroDaLinha)
{
    struct Caso {
        const char* conteudo;
        const char* erro;  // part of the refusal; nullptr: read
        int linhas;
    } casos[] = {
        // a heading, dots in the codes, a description holding the separator in quotes, a segment
        {"CEST;NCM;DESCRICAO;SEGMENTO\r\n01.001.00;3815.12.10;\"Catalisadores; em colmeia\";01\r\n"
         "0802200;;Termômetros;8\r\n",
         nullptr, 2},
        {"0100100,38151210,Catalisadores\n0100100,38151210,\"Catalisadores \"\"novos\"\"\"\n", nullptr, 1},
        {"0100100;38151210;Catalisadores\n\n0100200;3815;Outros\n", nullptr, 2},
        {"CEST;NCM;DESCRICAO\n", "nenhuma linha", 0},
        {"0100100;38151210;Catalisadores\n010010;38151210;Curto\n", "Linha 2: o CEST \"010010\" não tem 7 dígitos", 0},
        {"0100100;381512101;Catalisadores\n", "Linha 1: o NCM \"381512101\" não tem até 8 dígitos", 0},
        {"0100100;38151210;Catalisadores\n0100200;38151210;\n", "Linha 2: a descrição está vazia", 0},
        {"0100100;38151210\n", "Linha 1: são esperados 3 ou 4 campos", 0},
        {"0100100;38151210;\"Catalisadores\n", "Linha 1: as aspas de um campo não foram fechadas", 0},
        {"0100100;38151210;Catalisadores;XX\n", "Linha 1: o segmento \"XX\"", 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.conteudo);
        const esquema::LeituraCest l = LerTabelaCest(QByteArray(k.conteudo));
        if (k.erro) {
            EXPECT_TRUE(l.erro.contains(QString::fromUtf8(k.erro))) << l.erro.toStdString();
            EXPECT_TRUE(l.linhas.empty());
        } else {
            EXPECT_TRUE(l.erro.isEmpty()) << l.erro.toStdString();
            EXPECT_EQ(static_cast<int>(l.linhas.size()), k.linhas);
        }
    }
    const esquema::LeituraCest a = LerTabelaCest(QByteArray(casos[0].conteudo));
    ASSERT_EQ(a.linhas.size(), 2u);
    EXPECT_EQ(a.linhas[0].cest, QStringLiteral("0100100"));
    EXPECT_EQ(a.linhas[0].ncm, QStringLiteral("38151210"));
    EXPECT_EQ(a.linhas[0].descricao, QStringLiteral("Catalisadores; em colmeia"));
    EXPECT_TRUE(a.linhas[1].ncm.isEmpty());
    EXPECT_EQ(LerTabelaCest(QByteArray(casos[1].conteudo)).linhas.at(0).descricao, QStringLiteral("Catalisadores \"novos\""));
    // Windows-1252 when the file is not UTF-8
    EXPECT_EQ(LerTabelaCest(QByteArray("0802200;;Term\xF4metros\n")).linhas.at(0).descricao, QStringLiteral("Termômetros"));
    // UTF-16 with its mark (a spreadsheet's "Unicode text") is read; without it, refused whole in Portuguese
    const QString linha = QStringLiteral("0802200;;Termômetros\r\n");
    QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2), semMarca;
    for (QChar c : linha) {
        le += char(c.unicode() & 0xFF), le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8), be += char(c.unicode() & 0xFF);
        semMarca += char(c.unicode() & 0xFF), semMarca += char(c.unicode() >> 8);
    }
    EXPECT_EQ(LerTabelaCest(le).linhas.at(0).descricao, QStringLiteral("Termômetros"));
    EXPECT_EQ(LerTabelaCest(be).linhas.at(0).descricao, QStringLiteral("Termômetros"));
    const QString recusa = LerTabelaCest(semMarca).erro;
    EXPECT_TRUE(recusa.endsWith(QStringLiteral("salve a tabela CEST como CSV em UTF-8 ou Windows-1252."))) << recusa.toStdString();
    EXPECT_FALSE(recusa.contains(QChar(0)));
    // a file far larger than the table is refused unread
    const QByteArray grande(esquema::kTamanhoMaximoCest + 1, 'x');
    EXPECT_TRUE(LerTabelaCest(grande).erro.contains(QStringLiteral("16 MB")));
}

TEST(TabelaCest, ImportacaoAtualizaOsParesEAcrescentaOsNovos)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("tabela_cest"));
    auto contar = [&db](const QString& onde) {
        return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM tab_cest WHERE ") + onde, {}, db).toInt();
    };
    const int antes = contar(QStringLiteral("true"));
    ASSERT_GE(antes, 2);  // the seed's first and last rows
    const esquema::LeituraCest l = LerTabelaCest(
        QByteArray("0100100;38151210;Catalisadores (revisto)\n0802200;;Termômetros\n2806400;22030000;Cerveja\n"));
    ASSERT_TRUE(l.erro.isEmpty()) << l.erro.toStdString();
    const esquema::ResultadoCest r = esquema::ImportarTabelaCest(db, l.linhas);
    EXPECT_EQ(r.atualizadas, 1);
    EXPECT_EQ(r.novas, 2);
    EXPECT_EQ(contar(QStringLiteral("true")), antes + 2);
    EXPECT_EQ(contar(QStringLiteral("cest = '0100100' AND descricao = 'Catalisadores (revisto)'")), 1);
    EXPECT_EQ(contar(QStringLiteral("cest = '0802200' AND ncm IS NULL")), 1);
    // the same file again adds nothing
    const esquema::ResultadoCest de_novo = esquema::ImportarTabelaCest(db, l.linhas);
    EXPECT_EQ(de_novo.novas, 0);
    EXPECT_EQ(de_novo.atualizadas, 3);
    EXPECT_EQ(contar(QStringLiteral("true")), antes + 2);
    // the item look-up's table now has the beer's CEST by its NCM
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT cest FROM tab_cest WHERE ncm = '22030000'"), {}, db).toString(),
              QStringLiteral("2806400"));
}
