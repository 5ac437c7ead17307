/*
 * Draws five bar or pie charts from one set of figures. lerDashboard fills dados_,
 * graficosDashboard turns it into five descriptions, and the same index then joins description,
 * chart and group box. The constructor builds the widgets once; Recarregar, reached through
 * event() when the shell reports the window reopened, only gives the existing charts and captions
 * new data. The two callbacks are looked up when they are needed, so the owner can set them after
 * construction.
 */
#include "frm_dashboard.h"

#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/mensagens.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <stdexcept>

namespace relatorios_financeiro {

TFrmDashboard::TFrmDashboard(QSqlDatabase db, bool iniciarAutomaticamente, std::function<QDate()> hoje, QWidget* parent)
    : QWidget(parent), db_(db), hoje_(std::move(hoje))
{
    setObjectName(QStringLiteral("FrmDashboard"));
    setWindowTitle(QStringLiteral("Dashboard"));
    // what was read before a failing statement is still drawn
    try {
        // hoje_ is kept as a function and asked at each reading, so a window left open overnight
        // reloads with the new date. Without one, the system date is used.
        lerDashboard(db, hoje_ ? hoje_() : QDate::currentDate(), dados_);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    const std::array<GraficoDashboard, 5> g = graficosDashboard(dados_);
    auto* v = new QVBoxLayout(this);
    grade_ = new QGridLayout;
    auto* grade = grade_;
    for (size_t i = 0; i < g.size(); ++i) {
        caixas[i] = new QGroupBox(this);
        auto* cv = new QVBoxLayout(caixas[i]);
        graficos[i] = new GraficoBarras(g[i].titulo, caixas[i]);
        graficos[i]->setMinimumSize(200, 160);
        graficos[i]->DefinirTipo(g[i].tipo);
        graficos[i]->DefinirCategorias(g[i].categorias, g[i].series);
        cv->addWidget(graficos[i], 1);
    }
    // the captions under the pies: the best product and seller once read
    legendaProduto = new QLabel(legendaTopoDashboard(dados_.produtos.get(), QStringLiteral("nome_produto"), QStringLiteral("Top 5 Produtos")),
                                caixas[2]);
    legendaVendedor = new QLabel(legendaTopoDashboard(dados_.vendedores.get(), QStringLiteral("nome_vendedor"), QStringLiteral("Top 5 Vendedores")),
                                 caixas[4]);
    for (QLabel* l : {legendaProduto, legendaVendedor}) {
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        // The cast holds because each box was given a QVBoxLayout in the loop above and each
        // caption has its box as parent. A box with another kind of layout would break it.
        static_cast<QVBoxLayout*>(l->parentWidget()->layout())->addWidget(l);
    }
    // The places do not follow the index: boxes 0, 2 and 4 form the top row, box 1 starts the
    // second, and box 3 spans its last two columns.
    grade->addWidget(caixas[0], 0, 0);
    grade->addWidget(caixas[2], 0, 1);
    grade->addWidget(caixas[4], 0, 2);
    grade->addWidget(caixas[1], 1, 0);
    grade->addWidget(caixas[3], 1, 1, 1, 2);
    v->addLayout(grade, 1);
    auto* rodape = new QHBoxLayout;
    auto* anuncio = new QPlainTextEdit(this);
    anuncio->setReadOnly(true);
    anuncio->setPlainText(QStringLiteral("Acesse tudo isso diretamente no seu celular.\n"
                                         "Entre em contato agora para solicitar o sistema Tolvi.\n"
                                         "Tenha o controle e monitore a sua empresa na palma da sua mão."));
    anuncio->setMaximumHeight(64);
    rodape->addWidget(anuncio, 1);
    botaoSolicitar = new QPushButton(QStringLiteral("Solicitar Tolvi"), this);
    botaoSolicitar->setObjectName(QStringLiteral("btnSolicitar"));
    botaoSolicitar->setToolTip(QStringLiteral("Clique aqui para solicitar o sistema Tolvi."));
    rodape->addWidget(botaoSolicitar);
    iniciar = new QCheckBox(QStringLiteral("Iniciar automáticamente?"), this);
    iniciar->setObjectName(QStringLiteral("cbIniciar"));
    iniciar->setChecked(iniciarAutomaticamente);
    rodape->addWidget(iniciar);
    v->addLayout(rodape);
    connect(botaoSolicitar, &QPushButton::clicked, this, [this] {
        if (solicitar) solicitar();
    });
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFrmDashboard::Recarregar()
{
    // The figures are read into a separate object and moved into dados_ only on success. A failed
    // reload thus leaves the former charts and captions whole, while the constructor draws
    // whatever part was read.
    DadosDashboard novos;
    try {
        lerDashboard(db_, hoje_ ? hoje_() : QDate::currentDate(), novos);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    dados_ = std::move(novos);
    const std::array<GraficoDashboard, 5> g = graficosDashboard(dados_);
    // Only categories and series are replaced; the titles and chart types stay as the constructor
    // set them.
    for (size_t i = 0; i < g.size(); ++i) graficos[i]->DefinirCategorias(g[i].categorias, g[i].series);
    legendaProduto->setText(legendaTopoDashboard(dados_.produtos.get(), QStringLiteral("nome_produto"), QStringLiteral("Top 5 Produtos")));
    legendaVendedor->setText(legendaTopoDashboard(dados_.vendedores.get(), QStringLiteral("nome_vendedor"), QStringLiteral("Top 5 Vendedores")));
}

bool TFrmDashboard::event(QEvent* e)
{
    if (e->type() == shell::EventoReaberto()) {
        Recarregar();
        // Returning true marks the event as handled, so it does not reach QWidget.
        return true;
    }
    return QWidget::event(e);
}

void TFrmDashboard::resizeEvent(QResizeEvent* e)
{
    // below 1025 pixels the boxes keep the widths they had; the widths share the row as its
    // columns' stretch, so that the margins never push the last box out of the window
    if (const auto l = largurasDashboard(e->size().width()))
        for (int c = 0; c < 3; ++c) grade_->setColumnStretch(c, (*l)[size_t(c)]);
    QWidget::resizeEvent(e);
}

void TFrmDashboard::closeEvent(QCloseEvent* e)
{
    // Called at every accepted or repeated close with the current state, ticked or not, so
    // clearing the box is passed on as well.
    if (gravarInicio) gravarInicio(iniciar->isChecked());
    QWidget::closeEvent(e);
}

void TFrmDashboard::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // close() sends the close event, so leaving with Esc also reports the state of the box.
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace relatorios_financeiro
