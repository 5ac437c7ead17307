#pragma once
// Helpers of the MDF-e tests: writing a fixture, the schema and signature checks of the MDF-e set, and
// the modal block re-rooted for its own schema. The outside programs run through the CT-e helpers.

#include "cte_apoio.h"
#include "fiscal/mdfe/fixtures/mdfe_fixtures.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace mdfetest {

using ctetest::Escrito;
// the CT-e helpers the MDF-e tests use as they are
using ctetest::alertasCom;
using ctetest::canonico;
using ctetest::elemento;
using ctetest::ocorrencias;
using ctetest::ssl;

Escrito escrever(mdfe::TMDFe &m, TpcnTagAssinatura assinatura = taNunca,
                 const std::function<void(mdfe::TMDFeW &)> &ajuste = nullptr);
Escrito escreverFixture(const QString &nome, TpcnTagAssinatura assinatura = taNunca);

QString pastaSchemas();
// `xmllint --noout --schema <xsd of the MDF-e set>`: empty when valid, else the checker's messages.
QString errosEsquema(const QByteArray &xml, const QString &xsd);
// `xmlsec1 --verify --id-attr:Id <ns>:<elemento>`: empty when verified.
// `ca`: the trusted authority's certificate (the test authority when empty).
QString errosAssinatura(const QByteArray &xml, const QString &elemento = QStringLiteral("infMDFe"),
                        const QString &ca = QString());
// Signs the manifest over its infMDFe with the test company's certificate.
QByteArray assinar(const QString &xml);
// The element `tag` of a text (its first one), with the MDF-e namespace on it, for its own schema.
QByteArray reenraizado(const QString &xml, const QString &tag);
// The modal block of a manifest (the element inside infModal), re-rooted.
QByteArray blocoModal(const QString &xml);

} // namespace mdfetest
