// qvr-relatorio: runs a declared report without a window, into <pasta>/<classe>.pdf (and .xlsx).
//   qvr-relatorio --lista
//   qvr-relatorio <classe> [--de DD/MM/AAAA] [--ate DD/MM/AAAA] [--filtro nome=valor]... [--xlsx]
//                 [--usuario LOGIN [--arquivo-senha ARQUIVO]] <pasta>
// A report that the menu opens for a right runs only for a user who holds it: --usuario, with the
// password on standard input or in an owner-only file.
// The filters not given keep the form's defaults (dates from today). The database is BD.ini's (or
// the command line's -ip -pt -ub -bd, as for qvr); the station is ESTACAO, whose emitter names the
// company of the header. Exit 0 done, 1 refused (a check, no row, the database), 2 bad arguments.
#include "cash/relatorios/declaracoes_caixa.h"
#include "platform/despejo.h"
#include "reports/declaracao.h"
#include "reports/estoque/declaracoes_estoque.h"
#include "finance/reports/declaracoes_financeiro.h"
#include "reports/movimento/declaracoes_movimento.h"
#include "reports/oficina/declaracoes_oficina.h"
#include "reports/vendas/declaracoes_vendas.h"

#include "platform/report/paginas.h"
#include "platform/report/pintor.h"
#include "shell/bancodados.h"
#include "shell/estacao.h"
#include "shell/falha_banco.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuario_ferramenta.h"

#include <QDir>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

namespace {

constexpr int kFeitoRelatorio = 0;
constexpr int kRecusadoRelatorio = 1;
constexpr int kArgumentosRelatorio = 2;

// Converts to the locale's encoding for the terminal and ends the text with a newline.
void escreverRelatorio(FILE* f, const QString& texto) { std::fprintf(f, "%s\n", texto.toLocal8Bit().constData()); }

QString usoRelatorio()
{
    return QStringLiteral("Uso: qvr-relatorio --lista\n"
                          "       qvr-relatorio <classe> [--de DD/MM/AAAA] [--ate DD/MM/AAAA] [--filtro nome=valor]... [--xlsx]\n"
                          "                     [--usuario LOGIN [--arquivo-senha ARQUIVO]] <pasta>");
}

// The emitter row of the station, for the header's company.
class ParametrosEstacaoRelatorio : public relatorios::ParametrosNFE {
public:
    // Keeps the station's first row under lower-case column names. A failed query or a missing row
    // leaves the map empty, and campo then returns an invalid QVariant, which reads as an empty
    // company name.
    ParametrosEstacaoRelatorio(QSqlDatabase db, int estacao)
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT * FROM parametros_nota WHERE estacao = :pEst"));
        q.bindValue(QStringLiteral(":pEst"), estacao);
        if (q.exec() && q.next())
            for (int i = 0; i < q.record().count(); ++i) campos_[q.record().fieldName(i).toLower()] = q.value(i);
    }
    QVariant campo(const QString& nome) const override { return campos_.value(nome.toLower()); }

private:
    QVariantMap campos_;
};

}  // namespace

namespace {

// Goes from the cheapest check to the dearest: arguments, filters and folder, then the report's
// own check, the station, the database, the user's right, and at last the query and the files.
// Errors in the arguments are thus answered without a connection.
int principal(int argc, char** argv)
{
    platform::SemDespejoDeMemoria();  // the database password, the certificate's
    TBancoDados::RecolherSenha(argc, argv);
    // Must be set before QGuiApplication, which loads its platform plugin when constructed and
    // would need a display otherwise. A platform chosen in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("QVR"));
    QCoreApplication::setOrganizationName(QStringLiteral("QVR"));
    // These calls fill the registry that both --lista and the search by class read, so they come
    // before either.
    relatorios_vendas::RegistrarDeclaracoesVendas();
    relatorios_oficina::RegistrarDeclaracoesOficina();
    relatorios_financeiro::RegistrarDeclaracoesFinanceiro();
    relatorios_estoque::RegistrarDeclaracoesEstoque();
    relatorios_movimento::RegistrarDeclaracoesMovimento();
    relatorios_caixa::RegistrarDeclaracoesCaixa();
    const QStringList a = QCoreApplication::arguments();

    // Wins wherever it stands on the command line, before the other arguments are checked. Prints
    // one report per line, class and caption separated by a tab.
    if (a.contains(QStringLiteral("--lista"))) {
        for (const relatorios::Declaracao* d : relatorios::Declaracoes().todas()) escreverRelatorio(stdout, d->classe + QLatin1Char('\t') + d->caption);
        return kFeitoRelatorio;
    }
    // switches with a value; what is left are the class and the folder
    const QStringList comValor = QStringList{QStringLiteral("--de"), QStringLiteral("--ate"), QStringLiteral("--filtro"),
                                            QStringLiteral("-ip"), QStringLiteral("-pt"), QStringLiteral("-ub"),
                                            QStringLiteral("-bd"), QStringLiteral("-pw")} +
                                 UFuncoesUsuarios::OpcoesUsuarioFerramenta();
    // The connection and user switches are in the list above just so that their values aren't
    // taken for the class or the folder. Their values are dropped in this loop; TBancoDados and
    // LerUsuarioFerramenta get the whole argument list later.
    QStringList posicionais;
    QString de, ate;
    bool temDe = false, temAte = false, xlsx = false;
    QList<QPair<QString, QString>> filtros;
    for (qsizetype i = 1; i < a.size(); ++i) {
        const QString& s = a[i];
        if (comValor.contains(s)) {
            if (i + 1 >= a.size()) {
                escreverRelatorio(stderr, usoRelatorio());
                return kArgumentosRelatorio;
            }
            // Takes the next argument whatever it looks like, so a value may begin with a hyphen.
            const QString v = a[++i];
            if (s == QLatin1String("--de")) { de = v; temDe = true; }
            else if (s == QLatin1String("--ate")) { ate = v; temAte = true; }
            else if (s == QLatin1String("--filtro")) {
                // Splits at the first equals sign: "a=b=c" is the filter a with the value "b=c",
                // and "a=" gives an empty value. With "=x" the index is 0, and the argument is
                // refused for having no name.
                const qsizetype igual = v.indexOf(QLatin1Char('='));
                if (igual <= 0) {
                    escreverRelatorio(stderr, QStringLiteral("Filtro sem nome=valor: ") + v);
                    return kArgumentosRelatorio;
                }
                filtros << qMakePair(v.left(igual), v.mid(igual + 1));
            }
        } else if (s == QLatin1String("--xlsx")) {
            xlsx = true;
        } else if (s.startsWith(QLatin1Char('-'))) {
            escreverRelatorio(stderr, QStringLiteral("Opção desconhecida: ") + s + QLatin1Char('\n') + usoRelatorio());
            return kArgumentosRelatorio;
        } else {
            posicionais << s;
        }
    }
    if (posicionais.size() != 2) {
        escreverRelatorio(stderr, usoRelatorio());
        return kArgumentosRelatorio;
    }
    const relatorios::Declaracao* registrada = relatorios::Declaracoes().achar(posicionais[0]);
    if (!registrada) {
        escreverRelatorio(stderr, QStringLiteral("Relatório desconhecido: ") + posicionais[0] + QStringLiteral(" (veja --lista)"));
        return kArgumentosRelatorio;
    }
    // A local copy that d points to for the rest of the function, so it has to stay in this scope.
    const relatorios::Declaracao aberta = relatorios::declaracaoAberta(*registrada);
    const relatorios::Declaracao* d = &aberta;
    relatorios::ValoresFiltros v = relatorios::valoresPadrao(*d, QDate::currentDate());
    // An empty date passes and replaces the default with blank; temDe and temAte tell that case
    // from a switch that wasn't given.
    if ((temDe && !de.isEmpty() && !relatorios::lerData(de)) || (temAte && !ate.isEmpty() && !relatorios::lerData(ate))) {
        escreverRelatorio(stderr, QStringLiteral("Data inválida (use DD/MM/AAAA)."));
        return kArgumentosRelatorio;
    }
    if (temDe) v.de = de;
    if (temAte) v.ate = ate;
    // Filters are applied in the order given, so a repeated name keeps its last value.
    for (const auto& [nome, valor] : filtros) {
        const relatorios::FiltroDecl* f = nullptr;
        for (const auto& x : d->filtros)
            if (x.nome == nome) f = &x;
        // a grid's page by its number
        bool numero = false;
        const int pagina = valor.toInt(&numero);
        // "pagina" is accepted without being a declared filter, as an index from zero: with three
        // grid pages, 0 to 2 pass and 3 is refused. If the report declares a filter of that name,
        // the filter's own rule applies instead.
        const bool paginaAceita = !f && nome == QLatin1String("pagina") && numero && pagina >= 0 && pagina < int(d->paginasGrade.size());
        if (!paginaAceita && (!f || !relatorios::valorAceito(*f, valor))) {
            escreverRelatorio(stderr, QStringLiteral("Filtro inválido para %1: %2=%3").arg(d->classe, nome, valor));
            return kArgumentosRelatorio;
        }
        v.valores[nome] = valor;
    }
    // The folder must already exist; it isn't created here.
    const QDir pasta(posicionais[1]);
    if (!pasta.exists()) {
        escreverRelatorio(stderr, QStringLiteral("A pasta %1 não existe.").arg(posicionais[1]));
        return kArgumentosRelatorio;
    }
    // The report's own refusal of the chosen values ends with code 1, unlike the malformed
    // arguments above, which end with 2.
    if (const auto recusa = relatorios::verificar(*d, v)) {
        escreverRelatorio(stderr, recusa->mensagem);
        return kRecusadoRelatorio;
    }

    const funcoes::Estacao estacao = funcoes::AvaliaEstacao(funcoes::LerEstacao());
    if (estacao.situacao != funcoes::SituacaoEstacao::Valida) {
        escreverRelatorio(stderr, estacao.situacao == funcoes::SituacaoEstacao::NaoDefinida ? QStringLiteral("A variável ESTACAO não está definida.")
                                                                                              : funcoes::MensagemEstacao(estacao));
        return kRecusadoRelatorio;
    }
    TBancoDados banco(a);
    // Replaces the closing hook with one that does nothing, so the process ends through this
    // function's return codes.
    banco.Encerrar = [](int) {};
    if (!banco.DataModuleCreate()) return kRecusadoRelatorio;
    QSqlDatabase db = banco.Conexao();
    // A report the menu opens only for a right (costs, margins, the cash) needs a user who holds it.
    if (!UFuncoesUsuarios::DireitosDaClasse(d->classe).isEmpty()) {
        platform::ControleAcesso acesso(db);
        const auto u = UFuncoesUsuarios::LerUsuarioFerramenta(a, acesso);
        // Refuses both a missing session and a session without the right to this class.
        if (!u.sessao || !UFuncoesUsuarios::PodeAbrirClasse(acesso, *u.sessao, d->classe)) {
            // A user who was given but got no session sees the login's own error; the other cases
            // see the lack of permission. When no user was given, the way to give one is printed
            // as well.
            escreverRelatorio(stderr, u.informado && !u.sessao ? u.erro : QString::fromUtf8(UFuncoesUsuarios::kSemPermissaoOpcao));
            if (!u.informado) escreverRelatorio(stderr, QString::fromUtf8(UFuncoesUsuarios::kComoInformarUsuario));
            return kRecusadoRelatorio;
        }
    }
    ParametrosEstacaoRelatorio parametros(db, funcoes::NumeroEstacao());
    // The reports keep a pointer to this local object, so the returns below and the catch reset it
    // to null before the object goes out of scope.
    relatorios::setParametrosNFE(&parametros);
    try {
        const relatorios::Execucao e = relatorios::executarDeclaracao(*d, db, v, relatorios::LeituraLinhas::EmLotes);
        if (!e.variante) {
            escreverRelatorio(stderr, QStringLiteral("Nenhum modelo do relatório para as opções escolhidas."));
            relatorios::setParametrosNFE(nullptr);
            return kRecusadoRelatorio;
        }
        // An empty result is refused only when the variant has a message for it; otherwise the
        // report is still built and written without rows.
        if (e.vazio() && !e.variante->mensagemSemRegistros.isEmpty()) {
            escreverRelatorio(stderr, e.variante->mensagemSemRegistros);
            relatorios::setParametrosNFE(nullptr);
            return kRecusadoRelatorio;
        }
        auto r = relatorios::montarRelatorio(e, parametros.campo(QStringLiteral("emitente_nomefantasia")).toString());
        const QString pdf = pasta.filePath(d->classe + QStringLiteral(".pdf"));
        QString erro;
        // page by page into the file: a long period never holds its pages at once
        report::PaginasDoRelatorio paginas(*r);
        if (!report::exportarPdf(paginas, pdf, &erro)) throw report::ErroRelatorio(erro);
        escreverRelatorio(stdout, QStringLiteral("%1 (%2 páginas)").arg(pdf).arg(paginas.quantidade()));
        // The spreadsheet is written from the same execution as the PDF, without running the
        // declaration again. By then the PDF is written and its path printed.
        if (xlsx) {
            const QString planilha = pasta.filePath(d->classe + QStringLiteral(".xlsx"));
            if (!relatorios::gravarPlanilha(e, planilha, &erro)) throw report::ErroRelatorio(erro);
            escreverRelatorio(stdout, planilha);
        }
    } catch (const std::exception& ex) {
        // Errors from the query, the layout or the files arrive here as exceptions and end with
        // code 1, after the parameters pointer is cleared.
        escreverRelatorio(stderr, QString::fromUtf8(ex.what()));
        relatorios::setParametrosNFE(nullptr);
        return kRecusadoRelatorio;
    }
    relatorios::setParametrosNFE(nullptr);
    return kFeitoRelatorio;
}

}  // namespace

// A report only reads: a database that fails under it leaves nothing written.
int main(int argc, char** argv)
{
    return saida::RodarComBanco(QStringLiteral("qvr-relatorio"), [&] { return principal(argc, argv); });
}
