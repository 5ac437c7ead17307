/*
 * Shows one form class under four registry names, the kind handed to the constructor deciding
 * which filters it gets. Since a kind may lack the code filter or the option group, codigo_ and
 * opcoes_ can stay null. The customer form keeps one stored kind, and tipoEscolhido() turns it
 * into the detailed one whenever the filters are read. relatorio() copies the filters into a plain
 * structure, has the report built from it and keeps the report's note for pObs().
 */
#include "orders/ui/frm_relatorio_condicional.h"

#include "cash/funcoes_caixa.h"
#include "orders/ui/frm_devolucao_condicional.h"
#include "platform/acesso/controle_acesso.h"
#include "orders/conditional/edicao_condicional.h"
#include "products/estoque.h"
#include "shell/estacao.h"

#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"

#include <QButtonGroup>
#include <QLineEdit>

namespace orders::condicionais {

namespace {

struct FormularioCondicional {
    const char* classe;
    const char* titulo;
    RelatorioCondicional tipo;
};

// Read both for the window title and for the registration. PorClienteDetalhado has no row because
// it is reached through the customer form's option, not as a form of its own.
const FormularioCondicional kFormulariosCondicional[] = {
    {"TFrmRelatorioCondicionalPorProdutos", "Relatório De Condicional Por Produto", RelatorioCondicional::PorProduto},
    {"TFrmRelatorioCondicionalPorCliente", "Relatório De Condicional Por Cliente", RelatorioCondicional::PorClienteSimples},
    {"TFrmRelatorioCondicionalPorVendedor", "Relatório De Condicional Por Vendedor", RelatorioCondicional::PorVendedor},
    {"TFrmRelatorioCondicionalNaRua", "Relatório De Condicional Na Rua", RelatorioCondicional::NaRua},
};

// Gives an empty title for a kind without a row, as PorClienteDetalhado.
QString tituloCondicional(RelatorioCondicional tipo)
{
    for (const auto& f : kFormulariosCondicional)
        if (f.tipo == tipo) return QString::fromUtf8(f.titulo);
    return {};
}

}  // namespace

FrmRelatorioCondicional::FrmRelatorioCondicional(RelatorioCondicional tipo, QSqlDatabase db, QWidget* parent)
    : relatorios::ReportForm(tituloCondicional(tipo), db, parent), tipo_(tipo)
{
    const QDate hoje = QDate::currentDate();
    de->setData(hoje);
    ate->setData(hoje);
    relatorios::ConfigPesquisa p;
    // NaRua is the case that leaves codigo_ null, which validar() takes as no code to ask for; the
    // product and seller cases leave opcoes_ null.
    switch (tipo) {
    case RelatorioCondicional::PorProduto:
        p.tabela = QStringLiteral("produtos");
        p.filtro = QStringLiteral("ativo = true");
        p.titulo = QStringLiteral("Pesquisa De Produtos");
        codigo_ = &adicionarCodigo(QStringLiteral("Produto"), p);
        break;
    case RelatorioCondicional::PorClienteSimples:
    case RelatorioCondicional::PorClienteDetalhado:
        p.tabela = QStringLiteral("clientes");
        p.titulo = QStringLiteral("Pesquisa De Clientes");
        codigo_ = &adicionarCodigo(QStringLiteral("Cliente"), p);
        // tipoEscolhido() and the period switch below compare with "D", so the letters must change
        // together.
        opcoes_ = &adicionarOpcoes(QString(), {{QStringLiteral("Simples"), QStringLiteral("S")},
                                               {QStringLiteral("Detalhado"), QStringLiteral("D")}});
        break;
    case RelatorioCondicional::PorVendedor:
        p.tabela = QStringLiteral("vendedores");
        p.titulo = QStringLiteral("Pesquisa De Vendedores");
        codigo_ = &adicionarCodigo(QStringLiteral("Vendedor"), p);
        break;
    case RelatorioCondicional::NaRua:
        opcoes_ = &adicionarOpcoes(QStringLiteral("Ordem Por ?"), {{QStringLiteral("Endereço"), QStringLiteral("E")},
                                                                   {QStringLiteral("Emissão"), QStringLiteral("M")}});
        break;
    }
    // The period stays in view on the customer form even under "Simples"; there it is only
    // disabled.
    const bool comPeriodo = tipo == RelatorioCondicional::PorClienteSimples;
    de->parentWidget()->setVisible(comPeriodo);
    if (comPeriodo) {
        const auto habilita = [this] {
            const bool d = opcoes_->valor() == QLatin1String("D");
            de->setEnabled(d);
            ate->setEnabled(d);
        };
        // idClicked comes from the user's clicks alone, so the starting state has to be set by
        // hand.
        habilita();
        connect(opcoes_->grupo, &QButtonGroup::idClicked, this, habilita);
    }
}

RelatorioCondicional FrmRelatorioCondicional::tipoEscolhido() const
{
    if (tipo_ == RelatorioCondicional::PorClienteSimples && opcoes_ && opcoes_->valor() == QLatin1String("D"))
        return RelatorioCondicional::PorClienteDetalhado;
    return tipo_;
}

bool FrmRelatorioCondicional::temPeriodo() const { return tipoEscolhido() == RelatorioCondicional::PorClienteDetalhado; }

bool FrmRelatorioCondicional::validar()
{
    // Passes at once for the street list, which has no code filter, and for any code filter
    // holding a value.
    if (!codigo_ || codigo_->valor()) return true;
    // Without a product nothing is printed; the customer and seller reports say so.
    if (tipo_ == RelatorioCondicional::PorProduto) return false;
    funcoes::Alerta(QStringLiteral("Codigo não informado !"));
    codigo_->codigo->setFocus();
    return false;
}

std::unique_ptr<report::Relatorio> FrmRelatorioCondicional::relatorio()
{
    FiltroRelatorioCondicional f;
    f.tipo = tipoEscolhido();
    if (codigo_ && codigo_->valor()) f.codigo = *codigo_->valor();
    if (codigo_) f.nome = codigo_->nome->text();
    if (de->data()) f.de = *de->data();
    if (ate->data()) f.ate = *ate->data();
    // The kind is tested first because opcoes_ is null on the product and seller forms.
    f.ordemEmissao = tipo_ == RelatorioCondicional::NaRua && opcoes_->valor() == QLatin1String("M");
    f.cabecalho = windowTitle();
    auto r = MontarRelatorioCondicional(db(), f);
    obs_ = r->parametro(QStringLiteral("pObs"));
    // Set on every run, so that going from "Detalhado" back to "Simples" does not keep the
    // detailed title.
    if (f.tipo == RelatorioCondicional::PorClienteDetalhado) tituloFixo = QStringLiteral("Relatório de Condicional Detalhado");
    else tituloFixo.clear();
    return r;
}

// The connection function is copied into each opener and called when a form is opened, not at
// registration.
void RegistrarFormulariosCondicional(std::function<QSqlDatabase()> conexao)
{
    shell::Formularios().Registrar(QStringLiteral("TFrmDevolucaoCondicionalPorProduto"), [conexao] {
        auto* f = new FrmDevolucaoCondicionalPorProduto(conexao());
        // The stock history names the user as the main window's status panel does.
        if (const platform::ControleAcesso* uc = shell::vUserControl()) {
            // Without an access control object these three fields keep their defaults and the form
            // still opens.
            f->sessao.idUsuario = uc->IdUsuario();
            f->sessao.login = uc->Login();
            f->sessao.usuario = UFuncoesProdutos::Sessao::TextoUsuario(uc->Login(), QString::number(UFuncoesCaixa::vNumeroCaixa),
                                                                       QString::number(UFuncoesCaixa::vTurno));
        }
        f->sessao.formulario = f->windowTitle();
        f->sessao.estacao = funcoes::NumeroEstacao();
        // Needs the station set just above, since the parameters are read for that station.
        f->sessao.audioConfirmacao = ParametrosInclusaoCondicional::Ler(conexao(), f->sessao.estacao).audioConfirmacao;
        return shell::Aberta{f, true};
    });
    for (const auto& f : kFormulariosCondicional) {
        const RelatorioCondicional tipo = f.tipo;
        shell::Formularios().Registrar(QString::fromLatin1(f.classe), [conexao, tipo] {
            return shell::Aberta{new FrmRelatorioCondicional(tipo, conexao()), true};
        });
    }
}

}  // namespace orders::condicionais
