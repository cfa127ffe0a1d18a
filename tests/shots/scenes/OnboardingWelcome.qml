import QtQuick

// The welcome screen a new user meets: the mark, the headline, the product
// picture risen, "Get started" and "I already have an account".
OnboardingWindow {}
