// The fiscal parameters form's rules: the copy edited and written by key, secrets kept protected,
// new companies from two connections, the CNPJ compared by digits, the checkout logo's box, the
// partner page's lock, the database programs' folder and the SAT commands' answers.
#include "apoio_config.h"

#include "invoicing/config/estacao/editor_parametros.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "support/imprime_qstring.h"

#include <QFile>
#include <QImage>

using namespace fiscalconfig;
using apoioconfig::sql;
using apoioconfig::valor;

namespace {
QVariant colunaEditor(const char* coluna, int loja = 1)
{
    return valor(QStringLiteral("SELECT %1 FROM parametros_nota WHERE estacao = 5 AND loja = %2").arg(QLatin1String(coluna)).arg(loja));
}
}  // namespace

TEST(EditorParametros, CopiaGravadaPelaChaveESegredosProtegidos)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 5"));
    TEditorParametrosNFE ed(apoioconfig::db(), 5);
    ed.Abrir(1);
    EXPECT_TRUE(ed.Nova());
    ed.Definir(QStringLiteral("EMITENTE_CNPJ"), QStringLiteral("12.345.678/0001-95"));
    ed.Definir(QStringLiteral("utilizar_nfce"), QStringLiteral("S"));        // 'S'/'N'
    ed.Definir(QStringLiteral("nfce_ambiente"), 1);                            // 0/1
    ed.Definir(QStringLiteral("nfce_imprimir_logo"), false);                   // Boolean
    ed.Definir(QStringLiteral("email_pass"), QStringLiteral("senha-do-mail"));  // secret
    int atualizacoes = 0;
    ASSERT_EQ(ed.Confirmar([&] { ++atualizacoes; }), QString());
    EXPECT_EQ(atualizacoes, 1);
    EXPECT_EQ(colunaEditor("utilizar_nfce").toString(), QStringLiteral("S"));
    EXPECT_EQ(colunaEditor("nfce_ambiente").toInt(), 1);
    EXPECT_FALSE(colunaEditor("nfce_imprimir_logo").toBool());
    const QString guardada = colunaEditor("email_pass").toString();
    EXPECT_TRUE(platform::Segredos::protegido(guardada)) << guardada.toStdString();
    EXPECT_EQ(platform::Segredos::revelar(guardada), QStringLiteral("senha-do-mail"));
    // Shown masked, kept unless retyped.
    EXPECT_EQ(ed.Valor(QStringLiteral("email_pass")).toString(), QString());
    ed.Definir(QStringLiteral("email_pass"), QString());
    ed.Definir(QStringLiteral("emitente_nomefantasia"), QStringLiteral("LOJA CINCO"));
    EXPECT_TRUE(ed.Alterado());
    ASSERT_EQ(ed.Confirmar(), QString());
    EXPECT_EQ(colunaEditor("email_pass").toString(), guardada);

    // Cancelling leaves row and logo as they were; a confirm writes both.
    ed.Definir(QStringLiteral("emitente_nomefantasia"), QStringLiteral("OUTRA"));
    ed.DefinirLogo(QByteArray("\xff\xd8\xff", 3));
    ed.Cancelar();
    EXPECT_FALSE(ed.Alterado());
    EXPECT_EQ(ed.Confirmar(), QString());
    EXPECT_EQ(colunaEditor("emitente_nomefantasia").toString(), QStringLiteral("LOJA CINCO"));
    EXPECT_TRUE(colunaEditor("logo_pdv").isNull());
    ed.Definir(QStringLiteral("emitente_nomefantasia"), QStringLiteral("LOJA LOGO"));
    ed.DefinirLogo(QByteArray("\xff\xd8\xff", 3));
    ASSERT_EQ(ed.Confirmar(), QString());
    EXPECT_EQ(colunaEditor("logo_pdv").toByteArray(), QByteArray("\xff\xd8\xff", 3));
    EXPECT_EQ(colunaEditor("emitente_nomefantasia").toString(), QStringLiteral("LOJA LOGO"));

    // The row gone meanwhile: an error, never taken as written.
    sql(QStringLiteral("UPDATE parametros_nota SET loja = 98 WHERE estacao = 5 AND loja = 1"));
    ed.Definir(QStringLiteral("emitente_nomefantasia"), QStringLiteral("PERDIDA"));
    EXPECT_THROW(ed.Confirmar(), std::exception);
    sql(QStringLiteral("UPDATE parametros_nota SET loja = 1 WHERE estacao = 5 AND loja = 98"));
}

TEST(EditorParametros, EmpresasDeDuasConexoesECnpjPorDigitos)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 5"));
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, emitente_razaosocial, email_host) VALUES "
                       "(5, 1, '12.345.678/0001-95', 'PRIMEIRA', 'smtp.loja')"));
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("segunda"));
    TEditorParametrosNFE a(apoioconfig::db(), 5), b(outra, 5);
    a.NovaEmpresa();
    b.NovaEmpresa();
    EXPECT_EQ(a.Valor(QStringLiteral("email_host")).toString(), QStringLiteral("smtp.loja"));  // settings copied
    EXPECT_TRUE(a.Valor(QStringLiteral("emitente_cnpj")).isNull());                          // identity cleared
    a.Definir(QStringLiteral("emitente_cnpj"), QStringLiteral("11.111.111/0001-91"));
    b.Definir(QStringLiteral("emitente_cnpj"), QStringLiteral("22.222.222/0001-91"));
    ASSERT_EQ(a.Confirmar(), QString());
    ASSERT_EQ(b.Confirmar(), QString());
    EXPECT_NE(a.Loja(), b.Loja());
    EXPECT_EQ(valor(QStringLiteral("SELECT count(DISTINCT loja) FROM parametros_nota WHERE estacao = 5")).toInt(), 3);

    // The same number with and without punctuation is the same company.
    for (const char* cnpj : {"12345678000195", "12.345.678/0001-95"}) {
        SCOPED_TRACE(cnpj);
        TEditorParametrosNFE c(apoioconfig::db(), 5);
        c.NovaEmpresa();
        c.Definir(QStringLiteral("emitente_cnpj"), QLatin1String(cnpj));
        EXPECT_EQ(c.Confirmar(), QStringLiteral("Essa empresa já foi cadastrada, impossível continuar!"));
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM parametros_nota WHERE estacao = 5")).toInt(), 3);
}

TEST(EditorParametros, LogoDoCaixaNaCaixaDe519Por245)
{
    struct Caso {
        int w, h, largura, altura;
    } casos[] = {{1038, 490, 519, 245}, {100, 50, 490, 245}, {300, 600, 122, 245}, {2000, 200, 519, 52}};
    QTemporaryDir d;
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.w << "x" << k.h);
        const TamanhoFoto t = TamanhoNaCaixa(k.w, k.h);
        EXPECT_EQ(t.largura, k.largura);
        EXPECT_EQ(t.altura, k.altura);
        QImage img(k.w, k.h, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString arq = d.filePath(QStringLiteral("foto.jpg"));
        ASSERT_TRUE(img.save(arq, "JPEG"));
        QImage lida;
        ASSERT_TRUE(lida.loadFromData(RedimensionaFoto(arq), "JPEG"));
        EXPECT_EQ(lida.size(), QSize(k.largura, k.altura));
    }
    QFile f(d.filePath(QStringLiteral("nao.jpg")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto nao e uma imagem");
    f.close();
    EXPECT_THROW(RedimensionaFoto(f.fileName()), std::exception);
}

TEST(EditorParametros, ParceiroTravadoLiberadoEPausado)
{
    qint64 agora = 1000;
    TAcessoParceiro sem;
    sem.agoraMs = [&] { return agora; };
    EXPECT_EQ(sem.Entrar(QStringLiteral("123456"), QStringLiteral("qualquer")), QStringLiteral("Código do Parceiro ou Senha incorreto"));
    EXPECT_FALSE(sem.Liberado());  // none configured: locked

    TAcessoParceiro::Definir(QStringLiteral("654321"), QStringLiteral("Senha-Parceiro"));
    TAcessoParceiro p;
    p.agoraMs = [&] { return agora; };
    for (int i = 0; i < TAcessoParceiro::kTentativas; ++i)
        EXPECT_EQ(p.Entrar(QStringLiteral(" 654321"), QStringLiteral("Senha-Parceiro")),
                  QStringLiteral("Código do Parceiro ou Senha incorreto"));
    // Paused: even the right code waits.
    EXPECT_NE(p.Entrar(QStringLiteral("654321"), QStringLiteral("Senha-Parceiro")), QString());
    EXPECT_FALSE(p.Liberado());
    agora += TAcessoParceiro::kPausaMs + 1;
    EXPECT_EQ(p.Entrar(QStringLiteral("654321"), QStringLiteral("Senha-Parceiro")), QString());
    EXPECT_TRUE(p.Liberado());
    EXPECT_FALSE(platform::Settings::value(QStringLiteral("Parceiro"), QStringLiteral("Acesso")).toString().contains(
        QStringLiteral("Senha-Parceiro")));
}

TEST(EditorParametros, PastaDoPostgresEComandosDoSAT)
{
    QTemporaryDir d;
    EXPECT_FALSE(CaminhoPostgresValido(d.path()));
    EXPECT_FALSE(CaminhoPostgresValido(QString()));
    QFile f(d.filePath(QStringLiteral("pg_dump")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(CaminhoPostgresValido(d.path()));  // not a program
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(CaminhoPostgresValido(d.path()));
    // The form takes only such a folder.
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 5"));
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) VALUES (5, 1)"));
    TEditorParametrosNFE ed(apoioconfig::db(), 5);
    ed.Abrir(1);
    ed.Definir(QStringLiteral("caminho_postgres"), QStringLiteral("/tmp"));
    EXPECT_TRUE(ed.Confirmar().contains(QStringLiteral("pg_dump")));
    ed.Definir(QStringLiteral("caminho_postgres"), d.path());
    EXPECT_EQ(ed.Confirmar(), QString());
    EXPECT_EQ(colunaEditor("caminho_postgres").toString(), d.path());

    EXPECT_EQ(ResultadoComandoSAT(QStringLiteral("123|04000|Ativado corretamente|||"), 4000,
                                  QStringLiteral("SAT Ativado Com sucesso"), QStringLiteral("Erro ao Ativar SAT")),
              QStringLiteral("SAT Ativado Com sucesso"));
    EXPECT_EQ(ResultadoComandoSAT(QStringLiteral("123|04003|SAT já ativado|||"), 4000,
                                  QStringLiteral("SAT Ativado Com sucesso"), QStringLiteral("Erro ao Ativar SAT")),
              QStringLiteral("Erro ao Ativar SAT: 04003 - SAT já ativado"));
}
