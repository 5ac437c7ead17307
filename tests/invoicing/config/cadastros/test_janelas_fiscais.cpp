// The fiscal registries' forms offscreen: every class builds its form with its caption and a list
// whose captions read whole, and the carrier's look-up button follows the person type.
#include "apoio.h"

#include "invoicing/config/cadastros/ui/formularios_fiscais.h"
#include "registries/ui/formregistro.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <memory>

namespace {

// Builds the fiscal registry forms from their class names through the factory and checks them as
// widgets. The carrier test drives the form's controller and watches the look-up button react,
// while the list test shows each form and measures its header. The caller owns what the factory
// returns, so each form is held by a unique_ptr.
class JanelasFiscais : public apoio::Base {};


TEST_F(JanelasFiscais, EveryClassBuildsItsForm)
{
    const QStringList classes = fiscalconfig::ClassesCadastrosFiscais();
    EXPECT_EQ(classes.size(), 5);
    for (const QString& c : classes) {
        std::unique_ptr<QWidget> f(fiscalconfig::CriarCadastroFiscal(c, db()));
        ASSERT_TRUE(f) << c.toStdString();
        EXPECT_FALSE(f->windowTitle().isEmpty());
    }
    // An unknown class name gives a null pointer, which callers have to check.
    EXPECT_EQ(fiscalconfig::CriarCadastroFiscal(QStringLiteral("TFrmOutra"), db()), nullptr);
}

TEST_F(JanelasFiscais, CarrierLookUpButtonFollowsThePersonType)
{
    std::unique_ptr<QWidget> w(fiscalconfig::CriarCadastroFiscal(QStringLiteral("TFrmCadastroTransportadora"), db()));
    auto* f = qobject_cast<registries::FormRegistro*>(w.get());
    ASSERT_TRUE(f);
    f->Preparar();
    auto* botao = f->findChild<QPushButton*>(QStringLiteral("BTNConsultar"));
    ASSERT_TRUE(botao);
    EXPECT_EQ(botao->toolTip(), QStringLiteral("Clique aqui para consultar."));
    // Still browsing, so there is no record for a look-up to fill.
    EXPECT_FALSE(botao->isEnabled());
    f->Controlador().Incluir();
    EXPECT_FALSE(botao->isEnabled());  // a new carrier is a person
    // "J" enables the button at once, without a save.
    f->Controlador().SetValor(QStringLiteral("pessoa"), QStringLiteral("J"));
    EXPECT_TRUE(botao->isEnabled());
    f->Controlador().SetValor(QStringLiteral("cnpj"), QStringLiteral("11.222.333/0001-81"));
    // The look-up's answer is put in place before the click, since the name is expected as soon as
    // click() returns. Both names are joined with a slash, giving "CARGAS/CG".
    shell->publica = QVariantMap{{QStringLiteral("nome"), QStringLiteral("CARGAS")}, {QStringLiteral("fantasia"), QStringLiteral("CG")}};
    botao->click();
    EXPECT_EQ(f->Controlador().Texto(QStringLiteral("nome")), QStringLiteral("CARGAS/CG"));
    // Abandoning the record ends the editing, and the button goes back to disabled.
    f->Controlador().Abandonar();
    EXPECT_FALSE(botao->isEnabled());
}

TEST_F(JanelasFiscais, TheListsCaptionsReadWhole)
{
    for (const QString& c : fiscalconfig::ClassesCadastrosFiscais()) {
        SCOPED_TRACE(c.toStdString());
        std::unique_ptr<QWidget> w(fiscalconfig::CriarCadastroFiscal(c, db()));
        auto* f = qobject_cast<registries::FormRegistro*>(w.get());
        ASSERT_TRUE(f);
        // Shown before measuring, so that the section sizes are those of a laid-out form.
        f->show();
        QHeaderView* h = f->Grade()->horizontalHeader();
        // Without a column the loop below would pass without checking anything.
        ASSERT_GT(h->count(), 0);
        for (int i = 0; i < h->count(); ++i)
            EXPECT_GE(h->sectionSize(i), h->sectionSizeHint(i))
                << f->Grade()->model()->headerData(i, Qt::Horizontal).toString().toStdString();
    }
}

}  // namespace
